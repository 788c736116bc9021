// The main window's status line against the emulated recorder: the
// poller's current track and position, right-aligned beside the status
// text, which stays as it is; both lines shown whole, descenders included.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <DisplayTest.h>

#include "MWindow.h"
#include "ProgramFixture.h"

namespace
{

const emu::EmuDisc kDisc =
    ktest::MakeDisc("0;Tape//", {{"One", 3, 5, 7}, {"Two", 3, 42, 10}, {"Three", 15, 0, 0}});

const char* const kPosition = "StatusView_Position";

std::string PositionShown()
{
	return displaytest::ViewText(ktest::MainTitle(), kPosition);
}

bool WaitForPosition(const std::string& text)
{
	return ktest::WaitFor([&] { return PositionShown() == text; });
}

// How a text line of the status view shows: whole, and where it ends.
struct LineSeen {
	int height = -1, shown = -2, line = 0;
	int right = -1; // pixels from its right end to the window's
};

LineSeen Look(const std::string& window, const char* view)
{
	LineSeen seen;
	int x = 0, y = 0, width = 0, windowWidth = 0, unused = 0;
	displaytest::ViewGeometry(window, view, &x, &y, &width, &seen.height);
	displaytest::WindowGeometry(window, &unused, &unused, &windowWidth, &unused);
	seen.shown = displaytest::ShownHeight(window, view);
	seen.line = displaytest::LineHeight(window, view);
	seen.right = windowWidth - (x + width);
	return seen;
}

TEST(StatusLine, ShowsTheCurrentTrackAndPositionRightAlignedBesideTheStatus)
{
	const struct {
		int index, minute, second, frame;
		const char* shown;
	} kCases[] = {
	    {1, 1, 23, 45, "2  1:23 / 3:42"},
	    {0, 0, 0, 0, "1  0:00 / 3:05"},
	    {2, 12, 34, 5, "3  12:34 / 15:00"},
	};
	std::vector<std::string> shown;
	std::string status;
	LineSeen text, position;
	ktest::Run run =
	    ktest::RunKorvane(kDisc, false, [&](emu::Recorder& recorder, ktest::OutputCapture&) {
		    for (const auto& c : kCases) {
			    recorder.SetPosition(c.index, 0, c.minute, c.second, c.frame);
			    WaitForPosition(c.shown);
			    shown.push_back(PositionShown());
		    }
		    status = ktest::Status();
		    text = Look(ktest::MainTitle(), ktest::kStatus);
		    position = Look(ktest::MainTitle(), kPosition);
	    });

	EXPECT_EQ(run.result, 0);
	std::vector<std::string> expected;
	for (const auto& c : kCases)
		expected.push_back(c.shown);
	EXPECT_EQ(shown, expected);
	EXPECT_EQ(status, "Korvane: Ready");
	for (const LineSeen& line : {text, position}) {
		EXPECT_EQ(line.shown, line.height);
		EXPECT_GE(line.height, line.line);
	}
	// The status text runs to the box's right edge; the position stops as
	// far short of it as the status text starts from the left.
	EXPECT_EQ(position.right, text.right + 5);
	// The console's line keeps its frames.
	EXPECT_NE(run.out.find("PollMD:\t\tPosition: 12:34.05 / 15:00.00\n"), std::string::npos);
}

// Gone, the recorder has no position to show; back, it shows again.
TEST(StatusLine, PositionGoesWithTheRecorderAndComesBackWithIt)
{
	bool before = false, cleared = false, back = false;
	std::string status;
	ktest::Run run = ktest::RunKorvane(
	    kDisc, false,
	    [&](emu::Recorder& recorder, ktest::OutputCapture&) {
		    before = WaitForPosition("2  0:10 / 3:42");
		    recorder.UnplugFrom(0);
		    cleared = ktest::WaitForStatus(kRecorderGone) && WaitForPosition("");
		    recorder.UnplugFrom(-1);
		    back = WaitForPosition("2  0:10 / 3:42");
		    status = ktest::Status();
	    },
	    [](emu::Recorder& recorder) { recorder.SetPosition(1, 0, 0, 10, 0); });

	EXPECT_EQ(run.result, 0);
	EXPECT_TRUE(before);
	EXPECT_TRUE(cleared);
	EXPECT_TRUE(back);
	EXPECT_EQ(status, "Korvane: Ready");
}

} // namespace
