// The recorder unplugged at many points: the main window says so, buttons
// and renames change nothing they should not, the poller falls quiet and
// closing the window still quits in order.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <DisplayTest.h>
#include <Message.h>
#include <StringView.h>

#include "MApplication.h"
#include "MWindow.h"
#include "Messages.h"
#include "ProgramFixture.h"

namespace
{

using Cells = std::vector<std::vector<std::string>>;

const emu::EmuDisc kDisc =
    ktest::MakeDisc("0;Tape//", {{"One", 3, 0, 0}, {"Two", 3, 0, 0}, {"Three", 3, 0, 0}});

// The status line as the main window holds it, read under its lock (so
// after any handler that is setting it).
std::string StatusNow()
{
	std::string text;
	MWindow* control = KorvaneApp()->GetControl();
	if (control != nullptr && control->Lock()) {
		if (auto* view = dynamic_cast<BStringView*>(control->FindView(ktest::kStatus)))
			text = view->Text();
		control->Unlock();
	}
	return text;
}

bool Printed(ktest::OutputCapture& capture, const std::string& line)
{
	return ktest::WaitFor([&] { return capture.Stdout().find(line) != std::string::npos; });
}

struct Seen {
	bool reached = false;      // the program got to the point and was unplugged there
	std::string status;        // the status right after, where the case reads one
	Cells cells;               // the listing afterwards
	bool shown = false;        // "Recorder disconnected" shown
	bool quietAttempt = false; // the poller tried again, without a pass
};

struct UnplugCase {
	const char* name;
	bool listing;
	std::function<void(emu::Recorder&)> beforeStart;
	std::function<void(emu::Recorder&, ktest::OutputCapture&, Seen&)> drive;
	std::function<void(const Seen&, const ktest::Run&)> check;
};

void PrintTo(const UnplugCase& c, std::ostream* os)
{
	*os << c.name;
}

class Unplug : public ::testing::TestWithParam<UnplugCase>
{
};

TEST_P(Unplug, TheWindowSaysSoThePollerFallsQuietAndClosingQuits)
{
	const UnplugCase& c = GetParam();
	Seen seen;
	ktest::Run run = ktest::RunKorvane(
	    kDisc, c.listing,
	    [&](emu::Recorder& recorder, ktest::OutputCapture& capture) {
		    c.drive(recorder, capture, seen);
		    seen.shown = ktest::WaitForStatus(kRecorderGone);
		    // Once it has said so the poller makes one quiet attempt every
		    // few seconds: caught here, and let go.
		    if (Printed(capture, "PollMD:\t\tRecorder disconnected\n")) {
			    recorder.Hold().Set(ktest::PositionQuery());
			    seen.quietAttempt = recorder.Hold().WaitHeld();
			    recorder.Hold().Release();
		    }
		    seen.cells = ktest::Cells();
	    },
	    c.beforeStart);

	EXPECT_TRUE(seen.reached);
	EXPECT_TRUE(seen.shown);
	EXPECT_TRUE(seen.quietAttempt);
	EXPECT_EQ(run.result, 0);
	// No pass after the poller saw the recorder go.
	const size_t gone = run.out.find("PollMD:\t\tRecorder disconnected\n");
	ASSERT_NE(gone, std::string::npos) << run.out;
	const size_t quit = run.out.find("QuitReq'd:\tEntered\n");
	ASSERT_NE(quit, std::string::npos);
	EXPECT_EQ(run.out.substr(gone + 1, quit - gone - 1).find("PollMD:"), std::string::npos)
	    << run.out;
	EXPECT_EQ(ktest::FindInOrder(run.out.substr(quit),
	                             {"QuitReq'd:\tAbout to exit\n", "~MApp:\t\tDeleted NetMD\n",
	                              "~Settings:\tExiting\n", "~MApp:\t\tExiting\n"}),
	          "");
	c.check(seen, run);
}

void Unplugged(emu::Recorder& recorder)
{
	recorder.UnplugFrom(0);
}

INSTANTIATE_TEST_SUITE_P(
    Points, Unplug,
    ::testing::Values(
        UnplugCase{"AtStartUp", true, Unplugged,
                   [](emu::Recorder&, ktest::OutputCapture&, Seen& seen) { seen.reached = true; },
                   [](const Seen& seen, const ktest::Run& run) {
	                   EXPECT_TRUE(seen.cells.empty());
	                   EXPECT_NE(run.out.find("MakeList:\tDone - Returning\n"), std::string::npos);
                   }},
        // The listing thread is held inside the third track's title query.
        UnplugCase{
            "WhileListing", true,
            [](emu::Recorder& recorder) { recorder.Hold().Set(ktest::TrackTitleQuery(2)); },
            [](emu::Recorder& recorder, ktest::OutputCapture&, Seen& seen) {
	            seen.reached = recorder.Hold().WaitHeld() && ktest::WaitForRows(2);
	            recorder.UnplugFrom(0);
	            recorder.Hold().Release();
            },
            [](const Seen& seen, const ktest::Run&) {
	            EXPECT_EQ(seen.cells, (Cells{{"1", "One", "3:00.00"}, {"2", "Two", "3:00.00"}}));
            }},
        // The poller is held inside a pass.
        UnplugCase{"DuringAPollerPass",
                   false,
                   {},
                   [](emu::Recorder& recorder, ktest::OutputCapture& capture, Seen& seen) {
	                   Printed(capture, "PollMD:\t\tPosition: ");
	                   recorder.Hold().Set(ktest::PositionQuery());
	                   seen.reached = recorder.Hold().WaitHeld();
	                   recorder.UnplugFrom(0);
	                   recorder.Hold().Release();
                   },
                   [](const Seen&, const ktest::Run&) {}},
        // A rename that cannot be written leaves the row as listed.
        UnplugCase{"BeforeARename",
                   true,
                   {},
                   [](emu::Recorder& recorder, ktest::OutputCapture& capture, Seen& seen) {
	                   seen.reached = ktest::WaitForRows(3) &&
	                                  Printed(capture, "MakeList:\tDone - Returning\n");
	                   recorder.UnplugFrom(0);
	                   BMessage done(M_UPDATE_DONE);
	                   done.AddInt16("track", 2);
	                   done.AddString("title", "Renamed");
	                   done.AddBool("isTrack", true);
	                   be_app->PostMessage(&done);
	                   // Handled in order: once this one is, the rename is done.
	                   be_app->PostMessage(M_UPDATE_CLOSED);
	                   ktest::WaitFor([&] {
		                   return ktest::Count(capture.Stdout(), "MsgRecv'd:\tEntered\n") >= 2;
	                   });
	                   displaytest::Sync();
                   },
                   [](const Seen& seen, const ktest::Run&) {
	                   ASSERT_EQ(seen.cells.size(), 3u);
	                   EXPECT_EQ(seen.cells[1][1], "Two");
                   }},
        // A transport button says the recorder has gone, not what it asked.
        UnplugCase{
            "BeforeATransportCommand",
            false,
            {},
            [](emu::Recorder& recorder, ktest::OutputCapture& capture, Seen& seen) {
	            const std::string title = ktest::MainTitle();
	            recorder.UnplugFrom(0);
	            seen.reached = displaytest::ClickButton(title, "|>", ktest::kTimeoutMs) &&
	                           Printed(capture, "MsgRecv'd:\tCaught a play\n");
	            seen.status = StatusNow();
            },
            [](const Seen& seen, const ktest::Run&) { EXPECT_EQ(seen.status, kRecorderGone); }}),
    [](const ::testing::TestParamInfo<UnplugCase>& param) { return param.param.name; });

// Plugged in again, the recorder answers the next quiet attempt and the
// passes go on.
TEST(Replug, ARecorderThatAnswersAgainIsPolledAgain)
{
	bool shown = false, back = false, passes = false;
	std::string status;
	ktest::Run run = ktest::RunKorvane(
	    kDisc, false, [&](emu::Recorder& recorder, ktest::OutputCapture& capture) {
		    recorder.UnplugFrom(0);
		    shown = ktest::WaitForStatus(kRecorderGone);
		    recorder.UnplugFrom(-1);
		    back = ktest::WaitForStatus("Korvane: Ready");
		    const size_t mark = capture.Stdout().size();
		    passes = ktest::WaitFor([&] {
			    return capture.Stdout().find("PollMD:\t\tPosition: 0:00.00 / 3:00.00\n", mark) !=
			           std::string::npos;
		    });
	    });

	EXPECT_EQ(run.result, 0);
	EXPECT_TRUE(shown);
	EXPECT_TRUE(back);
	EXPECT_TRUE(passes);
	EXPECT_EQ(ktest::FindInOrder(
	              run.out, {"PollMD:\t\tRecorder disconnected\n", "PollMD:\t\tRecorder is back\n"}),
	          "");
}

} // namespace
