// The listing window's life against quick users: asked for again while the
// start-up one is still being built, and closed the moment it shows.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <DisplayTest.h>
#include <Message.h>
#include <Testbed.h>

#include "MApplication.h"
#include "MWindow.h"
#include "Messages.h"
#include "ProgramFixture.h"

namespace
{

const emu::EmuDisc kDisc =
    ktest::MakeDisc("0;Tape//", {{"One", 3, 0, 0}, {"Two", 3, 0, 0}, {"Three", 3, 0, 0}});

// "Disc Listing" handled by the main window as soon as it runs, while the
// application may still be building the start-up listing window: one
// listing window all the same.
TEST(ListingWindow, AskedForWhileTheStartUpOneIsBuiltOpensNoSecond)
{
	emu::Testbed testbed;
	const std::string node = testbed.AddRecorder(kDisc);
	ktest::WriteFile(ktest::PrivateSettingsPath(), ktest::SettingsText(true));

	ktest::OutputCapture capture;
	bool asked = false;
	bool handled = false;
	int windows = 0;
	int result = ktest::RunProgram({node}, [&] {
		// Posted the moment the main window exists: it is handled once the
		// window's thread starts, at its Show.
		// The application's members are set once the poller has started.
		ktest::WaitFor([&] {
			return capture.Stdout().find("MApp:\t\tSpawned thread to poll MD\n") !=
			       std::string::npos;
		});
		MWindow* control = nullptr;
		while ((control = KorvaneApp()->GetControl()) == nullptr)
			std::this_thread::yield();
		asked = control->PostMessage(M_LIST_OPEN) == B_OK;
		BMessage after(M_CONTROL);
		after.AddString("change", "after");
		control->PostMessage(&after);
		handled = ktest::WaitFor([&] {
			const std::string out = capture.Stdout();
			return out.find("MsgRecv'd:\tCaught a after\n") != std::string::npos &&
			       out.find("Main:\t\tRunning MApplication\n") != std::string::npos &&
			       ktest::Count(out, "MakeList:\tDone - Returning\n") >= 1;
		});
		windows = KorvaneApp()->CountWindows();
		ktest::CloseWindow(KorvaneApp()->GetControl());
	});
	capture.Stop();
	const std::string out = capture.Stdout();

	EXPECT_EQ(result, 0);
	ASSERT_TRUE(asked);
	ASSERT_TRUE(handled) << out;
	EXPECT_EQ(windows, 2);
	EXPECT_EQ(ktest::Count(out, "ListContents:\tSpawned thread to update contents\n"), 1) << out;
}

// A listing window closed the moment it shows is forgotten, every time, so
// that "Disc Listing" opens a new one.
TEST(ListingWindow, ClosedAsSoonAsItShowsIsForgotten)
{
	constexpr int kRounds = 5;
	int forgotten = 0;
	size_t rows = 0;
	ktest::Run run = ktest::RunKorvane(kDisc, false, [&](emu::Recorder&, ktest::OutputCapture&) {
		for (int i = 0; i < kRounds; i++) {
			displaytest::ChooseMenuItem(ktest::MainTitle(), "Windows", "Disc Listing",
			                            ktest::kTimeoutMs);
			displaytest::CloseWindow(ktest::kListTitle, ktest::kTimeoutMs);
			if (ktest::WaitFor([] { return KorvaneApp()->GetListWindow() == nullptr; }))
				forgotten++;
		}
		displaytest::ChooseMenuItem(ktest::MainTitle(), "Windows", "Disc Listing",
		                            ktest::kTimeoutMs);
		ktest::WaitForRows(3);
		rows = ktest::Cells().size();
	});

	EXPECT_EQ(run.result, 0);
	EXPECT_EQ(forgotten, kRounds);
	EXPECT_EQ(rows, 3u);
	EXPECT_EQ(ktest::Count(run.out, "ListContents:\tSpawned thread to update contents\n"),
	          kRounds + 1);
}

} // namespace
