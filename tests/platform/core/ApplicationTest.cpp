/*
 * Drives BApplication through whole lifetimes in one process: construction, messages posted before
 * and during Run, quitting and deletion. Recording objects write what they handle into a Recorder,
 * and the expected lists fix the order as well as the content. Run occupies the test's own thread,
 * so where something must happen meanwhile, a second thread waits for recorded events and then
 * acts. Display starts and stops are only counted, through hooks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DisplayHooks.h"
#include "TestApplication.h"

namespace
{

// These tests link no display: the hooks count what BApplication asks of it.
std::atomic<int> sDisplayStarts{0};
std::atomic<int> sDisplayStops{0};
// Initialising this constant runs the lambda during static initialisation, so the hooks are in
// place before the first test creates an application.
[[maybe_unused]] const bool sCounting = [] {
	platform::SetDisplayHooks({[] { ++sDisplayStarts; }, [] { ++sDisplayStops; }});
	return true;
}();

constexpr char kSignature[] = "application/x-vnd.Korvane-CoreTest";
constexpr uint32 kHello = FourCharCode("helo");

} // namespace

TEST(Application, RunsInTheCallingThreadOneLifetimeAfterAnother)
{
	for (int lifetime = 0; lifetime < 3; lifetime++) {
		// The counters run on from one lifetime to the next, so each pass compares against its own
		// starting values.
		int starts = sDisplayStarts, stops = sDisplayStops;
		Recorder recorder;
		auto* app = new RecordingApp(kSignature, &recorder);
		EXPECT_EQ(be_app, app);
		EXPECT_TRUE(be_app_messenger.IsValid());
		EXPECT_EQ(sDisplayStarts, starts + 1);
		EXPECT_EQ(app->InitCheck(), B_OK);
		// Posted before Run: they wait in the queue.
		app->PostMessage(kHello);
		app->PostMessage(B_QUIT_REQUESTED);
		app->PostMessage(kHello); // after the quit: never handled
		EXPECT_EQ(app->Run(), find_thread(nullptr));
		EXPECT_EQ(recorder.Events(),
		          (std::vector<std::string>{"A:helo", "A:QuitRequested:agreed"}));
		delete app;
		EXPECT_EQ(be_app, nullptr);
		EXPECT_FALSE(be_app_messenger.IsValid());
		EXPECT_EQ(sDisplayStops, stops + 1);
	}
}

TEST(Application, QuitRequestedAsksEveryOpenWindowOldestFirst)
{
	Recorder recorder;
	std::atomic<bool> firstGone{false}, refusingGone{false}, hiddenGone{false};
	auto* app = new RecordingApp(kSignature, &recorder);
	NewWindow("W1", &recorder, true, &firstGone);
	RecordingLooper* refusing = NewWindow("W2", &recorder, true, &refusingGone);
	// One refusal does not cut the round short: W3 is still asked, and goes, after W2 has refused.
	refusing->fAgreeToQuit = false;
	NewWindow("W3", &recorder, false, &hiddenGone);        // never shown
	auto* plain = new RecordingLooper("plain", &recorder); // not a window
	EXPECT_EQ(app->CountWindows(), 3);

	app->fQuitAnyway = false;
	app->PostMessage(B_QUIT_REQUESTED);
	std::thread ender([&] {
		// The sixth event is the application's own refusal, so the round of asking is over before
		// Quit ends Run.
		ASSERT_TRUE(WaitFor([&] { return recorder.Count() >= 6; }));
		app->Quit(); // from another thread: waits until Run has returned
	});
	app->Run();
	ender.join();

	EXPECT_EQ(recorder.Events(),
	          (std::vector<std::string>{"W1:QuitRequested(locked)", "W1:WillQuit",
	                                    "W2:QuitRequested(locked)", "W3:QuitRequested(locked)",
	                                    "W3:WillQuit", "A:QuitRequested:refused"}));
	EXPECT_TRUE(firstGone);
	EXPECT_TRUE(hiddenGone);
	EXPECT_FALSE(refusingGone);
	EXPECT_EQ(app->CountWindows(), 1);

	// The end of the application takes the remaining windows with it,
	// without asking.
	delete app;
	EXPECT_TRUE(refusingGone);
	EXPECT_EQ(recorder.Events().back(), "W2:WillQuit");
	// Not being a window, it outlives the application and has to be ended here.
	plain->Quit();
}

TEST(Application, RelaunchBringsTheOldestWindowToTheFront)
{
	Recorder appEvents, mainEvents, otherEvents;
	auto* app = new RecordingApp(kSignature, &appEvents);
	NewWindow("M", &mainEvents, true);
	NewWindow("O", &otherEvents, true);
	app->PostMessage(B_SILENT_RELAUNCH);
	std::thread ender([&] {
		ASSERT_TRUE(WaitFor([&] { return mainEvents.Count() >= 1; }));
		app->PostMessage(B_QUIT_REQUESTED);
	});
	app->Run();
	ender.join();
	delete app;

	auto events = mainEvents.Events();
	// Counted instead of comparing the whole list, because the quit that follows adds events of
	// its own to both windows.
	EXPECT_EQ(std::count(events.begin(), events.end(), "M:_ACR"), 1);
	events = otherEvents.Events();
	EXPECT_EQ(std::count(events.begin(), events.end(), "O:_ACR"), 0);
	// The relaunch itself is the platform's, not the application's.
	EXPECT_EQ(appEvents.Events(), (std::vector<std::string>{"A:QuitRequested:agreed"}));
}
