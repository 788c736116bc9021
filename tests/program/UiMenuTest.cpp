// The main window's menus: the two preference items toggle their marks and
// the settings that are written back at the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <DisplayTest.h>

#include "MApplication.h"
#include "MWindow.h"
#include "ProgramFixture.h"

namespace
{

const emu::EmuDisc kDisc = ktest::MakeDisc("0;Tape//", {{"One", 3, 5, 7}});

TEST(Menus, PreferenceItemsToggleTheirMarksAndTheStoredFlags)
{
	const char* main = "Korvane: Tape";
	std::vector<std::string> windowsItems, prefsItems;
	bool openBefore = false, saveBefore = false;
	bool openAfter = true, saveAfter = true, openTwice = false;
	bool moved = false;
	ktest::Run run = ktest::RunKorvane(kDisc, true, [&](emu::Recorder&, ktest::OutputCapture&) {
		displaytest::WaitForWindow(main, ktest::kTimeoutMs);
		windowsItems = displaytest::MenuItemLabels(main, "Windows");
		prefsItems = displaytest::MenuItemLabels(main, "Preferences");
		openBefore = displaytest::IsMenuItemMarked(main, "Open track listing at start");
		saveBefore = displaytest::IsMenuItemMarked(main, "Save window positions");

		displaytest::ChooseMenuItem(main, "Preferences", "Save window positions",
		                            ktest::kTimeoutMs);
		ktest::WaitFor(
		    [&] { return !displaytest::IsMenuItemMarked(main, "Save window positions"); });
		saveAfter = displaytest::IsMenuItemMarked(main, "Save window positions");

		// Chosen twice, an item is back where it started.
		for (int i = 0; i < 2; i++) {
			displaytest::ChooseMenuItem(main, "Preferences", "Open track listing at start",
			                            ktest::kTimeoutMs);
			const bool want = i == 1;
			ktest::WaitFor([&] {
				return displaytest::IsMenuItemMarked(main, "Open track listing at start") == want;
			});
			(i == 0 ? openAfter : openTwice) =
			    displaytest::IsMenuItemMarked(main, "Open track listing at start");
		}

		// With positions no longer saved, a moved window leaves its slot alone.
		moved = displaytest::MoveWindow(main, 200, 150, ktest::kTimeoutMs);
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
	EXPECT_EQ(windowsItems, (std::vector<std::string>{"Disc Name", "Disc Listing", "Disc Info"}));
	EXPECT_EQ(prefsItems,
	          (std::vector<std::string>{"Open track listing at start", "Save window positions"}));
	EXPECT_TRUE(openBefore);
	EXPECT_TRUE(saveBefore);
	EXPECT_FALSE(saveAfter);
	EXPECT_FALSE(openAfter);
	EXPECT_TRUE(openTwice);
	EXPECT_TRUE(moved);
	std::string expected = ktest::DefaultSettingsText();
	expected.replace(expected.find("SaveWindow: true"), 16, "SaveWindow: false");
	EXPECT_EQ(settings, expected);
}

} // namespace
