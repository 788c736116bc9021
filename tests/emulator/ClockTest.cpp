// The position clock of the model, driven by hand.
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "RecorderFixture.h"

namespace
{

using std::chrono::milliseconds;

std::string At(const emu::Position& p)
{
	char text[48];
	std::snprintf(text, sizeof text, "%d %d:%02d:%02d.%02d", p.track, p.hours, p.minutes, p.seconds,
	              p.frames);
	return text;
}

TEST(Clock, RunsOnlyWhileMoving)
{
	using emu::TransportState;
	struct {
		TransportState state;
		int track, m, s; // start
		int elapsed;     // milliseconds
		const char* after;
		TransportState stateAfter;
	} cases[] = {
	    {TransportState::kPlaying, 0, 1, 0, 1500, "0 0:01:01.43", TransportState::kPlaying},
	    {TransportState::kPaused, 0, 1, 0, 1500, "0 0:01:00.00", TransportState::kPaused},
	    {TransportState::kStopped, 0, 1, 0, 1500, "0 0:01:00.00", TransportState::kStopped},
	    {TransportState::kFastForward, 0, 1, 0, 1000, "0 0:01:08.00", TransportState::kFastForward},
	    {TransportState::kRewind, 0, 1, 0, 1000, "0 0:00:52.00", TransportState::kRewind},
	    // Across the end of track 0 (3:05.07) into track 1.
	    {TransportState::kPlaying, 0, 3, 5, 1000, "1 0:00:00.79", TransportState::kPlaying},
	    // Back across the start of track 1 into the end of track 0.
	    {TransportState::kRewind, 1, 0, 0, 1000, "0 0:02:57.07", TransportState::kRewind},
	    // Rewinding past the start of the disc holds at zero.
	    {TransportState::kRewind, 0, 0, 3, 1000, "0 0:00:00.00", TransportState::kRewind},
	    // Playing past the end of the disc stops at the first track.
	    {TransportState::kPlaying, 2, 12, 34, 2000, "0 0:00:00.00", TransportState::kStopped},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(At({c.track, 0, c.m, c.s, 0}) + " +" + std::to_string(c.elapsed));
		emu::Recorder recorder(ThreeTracks());
		recorder.FreezeClock(true);
		recorder.SetPosition(c.track, 0, c.m, c.s, 0);
		recorder.SetState(c.state);
		recorder.AdvanceClock(milliseconds(c.elapsed));
		EXPECT_EQ(At(recorder.CurrentPosition()), c.after);
		EXPECT_EQ(recorder.State(), c.stateAfter);
	}
}

TEST(Clock, ManySmallStepsAddUpToTheWhole)
{
	// A millisecond is 44.1 samples: a clock read every millisecond must
	// not lose the tenth each time.
	emu::Recorder recorder(ThreeTracks());
	recorder.FreezeClock(true);
	recorder.SetPlaying(true);
	for (int i = 0; i < 10000; ++i)
		recorder.AdvanceClock(milliseconds(1));
	EXPECT_EQ(At(recorder.CurrentPosition()), "0 0:00:10.00");
}

TEST(Clock, FollowsTheSteadyClockWhenNotFrozen)
{
	emu::Recorder recorder(ThreeTracks());
	recorder.SetPlaying(true);
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	auto moved = [&] {
		emu::Position p = recorder.CurrentPosition();
		return p.seconds > 0 || p.frames >= 5;
	};
	while (!moved() && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(milliseconds(1));
	EXPECT_TRUE(moved());
}

} // namespace
