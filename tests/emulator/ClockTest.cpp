// The position clock of the model, driven by hand.
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

#include "Fixture.h"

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
	struct {
		emu::TransportState state;
		int track, m, s; // start
		int elapsed;     // milliseconds
		const char* after;
	} cases[] = {
	    {emu::TransportState::kPlaying, 0, 1, 0, 1500, "0 0:01:01.43"},
	    {emu::TransportState::kPaused, 0, 1, 0, 1500, "0 0:01:00.00"},
	    {emu::TransportState::kStopped, 0, 1, 0, 1500, "0 0:01:00.00"},
	    {emu::TransportState::kFastForward, 0, 1, 0, 1000, "0 0:01:08.00"},
	    {emu::TransportState::kRewind, 0, 1, 0, 1000, "0 0:00:52.00"},
	    // Across the end of track 0 (3:05.07) into track 1.
	    {emu::TransportState::kPlaying, 0, 3, 5, 1000, "1 0:00:00.79"},
	    // Back across the start of track 1 into the end of track 0.
	    {emu::TransportState::kRewind, 1, 0, 0, 1000, "0 0:02:57.07"},
	    // Rewinding past the start of the disc holds at zero.
	    {emu::TransportState::kRewind, 0, 0, 3, 1000, "0 0:00:00.00"},
	    // Playing past the end of the disc stops at the first track.
	    {emu::TransportState::kPlaying, 2, 12, 34, 2000, "0 0:00:00.00"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(At({c.track, 0, c.m, c.s, 0}) + " +" + std::to_string(c.elapsed));
		emu::Recorder recorder(ThreeTracks());
		recorder.FreezeClock(true);
		recorder.SetPosition(c.track, 0, c.m, c.s, 0);
		recorder.SetState(c.state);
		recorder.AdvanceClock(milliseconds(c.elapsed));
		EXPECT_EQ(At(recorder.CurrentPosition()), c.after);
	}
}

TEST(Clock, EndOfDiscStops)
{
	emu::Recorder recorder(ThreeTracks());
	recorder.FreezeClock(true);
	recorder.SetPosition(2, 0, 12, 34, 0);
	recorder.SetPlaying(true);
	recorder.AdvanceClock(milliseconds(2000));
	EXPECT_EQ(recorder.State(), emu::TransportState::kStopped);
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
