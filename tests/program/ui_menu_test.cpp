// The main window's menus: the two preference items toggle their marks and
// the settings that are written back at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_Harness.h"

namespace
{

// The title part of the raw disc title, Tape, is what the main window shows as "Korvane: Tape",
// the name every step below uses to find it.
const emu::EmuDisc kDisc = uitest::MakeDisc("0;Tape//", {{"One", 3, 5, 7}});

TEST(Menus, PreferenceItemsToggleTheirMarksAndTheStoredFlags)
{
	const char* main = "Korvane: Tape";
	std::vector<std::string> windowsItems, prefsItems;
	// Each flag starts at the opposite of what is expected at the end, so a step the driver never
	// reaches fails the test.
	bool openBefore = false, saveBefore = false;
	bool openAfter = true, saveAfter = true, openTwice = false;
	bool moved = false;
	uitest::Run run = uitest::RunKorvane(kDisc, true, [&](emu::Recorder&, ktest::OutputCapture&) {
		displaytest::WaitForWindow(main, uitest::kTimeoutMs);
		windowsItems = displaytest::MenuItemLabels(main, "Windows");
		prefsItems = displaytest::MenuItemLabels(main, "Preferences");
		openBefore = displaytest::IsMenuItemMarked(main, "Open track listing at start");
		saveBefore = displaytest::IsMenuItemMarked(main, "Save window positions");

		displaytest::ChooseMenuItem(main, "Preferences", "Save window positions",
		                            uitest::kTimeoutMs);
		// The mark may change some time after the choice. The result of the wait is ignored
		// because the next line reads the mark again, so a timeout shows up as a failed
		// expectation.
		displaytest::WaitFor(
		    [&] { return !displaytest::IsMenuItemMarked(main, "Save window positions"); });
		saveAfter = displaytest::IsMenuItemMarked(main, "Save window positions");

		// Chosen twice, an item is back where it started.
		for (int i = 0; i < 2; i++) {
			displaytest::ChooseMenuItem(main, "Preferences", "Open track listing at start",
			                            uitest::kTimeoutMs);
			// The item starts marked, so the first pass (i = 0) waits for the mark to go and the
			// second (i = 1) for it to return.
			const bool want = i == 1;
			displaytest::WaitFor([&] {
				return displaytest::IsMenuItemMarked(main, "Open track listing at start") == want;
			});
			(i == 0 ? openAfter : openTwice) =
			    displaytest::IsMenuItemMarked(main, "Open track listing at start");
		}

		// With positions no longer saved, a moved window leaves its slot alone.
		moved = displaytest::MoveWindow(main, 200, 150, uitest::kTimeoutMs);
		// Waits until the window itself reports a left edge other than the default 30. Closing it
		// earlier would let the stored 30.00 pass without proving anything.
		moved = moved && ktest::WaitFor([] {
			        MWindow* window = KorvaneApp()->GetControl();
			        bool away = false;
			        if (window->Lock()) {
				        away = window->Frame().left != 30;
				        window->Unlock();
			        }
			        return away;
		        });
	});
	const std::string settings =
	    ktest::ReadFile(std::string(getenv("XDG_CONFIG_HOME")) + "/Korvane.settings");

	EXPECT_EQ(run.result, 0);
	EXPECT_EQ(windowsItems, (std::vector<std::string>{"Disc Name", "Disc Listing"}));
	EXPECT_EQ(prefsItems,
	          (std::vector<std::string>{"Open track listing at start", "Save window positions"}));
	EXPECT_TRUE(openBefore);
	EXPECT_TRUE(saveBefore);
	EXPECT_FALSE(saveAfter);
	EXPECT_FALSE(openAfter);
	EXPECT_TRUE(openTwice);
	EXPECT_TRUE(moved);
	// The whole file is compared: left is still 30.00 after the move to 200, and the flag toggled
	// twice is true again.
	EXPECT_EQ(settings, "Control Left: 30.00\n"
	                    "Control Right: 295.00\n"
	                    "Control Top: 30.00\n"
	                    "Control Bottom: 118.00\n"
	                    "List Left: 40.00\n"
	                    "List Right: 340.00\n"
	                    "List Top: 40.00\n"
	                    "List Bottom: 440.00\n"
	                    "SaveWindow: false\n"
	                    "Open Tracklist: true\n");
}

} // namespace
