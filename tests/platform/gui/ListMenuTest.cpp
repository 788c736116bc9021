/*
 * Right-clicks rows of a list and checks the pop-up menu, the selection and the message of the
 * item chosen. The fixture attaches a two-item menu before the list is shown; the click and the
 * choice go through the display, and the outcome is read from the window's record and the list. A
 * separate test covers a list without a menu.
 */
#include "ListFixture.h"

#include <DisplayTest.h>
#include <MenuItem.h>
#include <PopUpMenu.h>

#include <string>
#include <vector>

namespace
{

constexpr uint32 kDelete = FourCharCode("dele");
constexpr uint32 kRename = FourCharCode("renm");
constexpr uint32 kMarker = FourCharCode("mark");

using NameList = std::vector<std::string>;

struct MenuCase {
	const char* name;
	std::vector<int32> selectedBefore;
	int clicked;
	NameList selectedAfter;
};

class ListMenuTest : public RowsTest, public ::testing::WithParamInterface<MenuCase>
{
protected:
	void SetUp() override
	{
		RowsTest::SetUp();
		ASSERT_TRUE(fWindow->Locked([&] {
			BPopUpMenu* menu = new BPopUpMenu("Rows menu");
			BMessage* message = new BMessage(kDelete);
			// A field of the item's own message, read back later to show that its contents travel
			// with the code.
			message->AddString("what", "delete");
			menu->AddItem(new BMenuItem("Delete Track", message));
			menu->AddItem(new BMenuItem("Rename…", new BMessage(kRename)));
			fWindow->fList->SetContextMenu(menu);
		}));
		ASSERT_TRUE(Shown());
	}
};

// The menu acts on the row clicked: it becomes the selection, unless it is
// part of the selection already, which then stays whole.
TEST_P(ListMenuTest, ARightClickSelectsTheRowAndTheChosenItemTellsTheWindow)
{
	const MenuCase& c = GetParam();
	ASSERT_TRUE(fWindow->Locked([&] {
		for (int32 index : c.selectedBefore)
			fWindow->fList->AddToSelection(fWindow->fList->RowAt(index));
	}));
	ASSERT_TRUE(displaytest::RightClickRow("Rows", "Rows", c.clicked));
	ASSERT_TRUE(ktest::WaitFor([] {
		return displaytest::PopUpMenuLabels() == NameList{"Delete Track", "Rename…"};
	}));
	// Read while the menu is still open: the selection must have changed by the time the menu
	// shows, not only once an item is chosen.
	EXPECT_EQ(SelectedNames(), c.selectedAfter);

	ASSERT_TRUE(displaytest::ChoosePopUpMenuItem("Delete Track"));
	BMessage chosen;
	ASSERT_TRUE(fWindow->WaitForMessage(kDelete, &chosen));
	const char* what = nullptr;
	EXPECT_EQ(chosen.FindString("what", &what), B_OK);
	EXPECT_STREQ(what, "delete");
	EXPECT_TRUE(ktest::WaitFor([] { return displaytest::PopUpMenuLabels().empty(); }));
	EXPECT_EQ(SelectedNames(), c.selectedAfter);
	// Holds for the moment after kDelete arrived and the menu closed: the other item must not have
	// fired as well.
	EXPECT_EQ(fWindow->CountMessages(kRename), 0);
}

// Row 3 lies outside {0, 1}, so it replaces them and leaves "four". Row 2 is part of {1, 2, 4}, so
// all three stay selected.
INSTANTIATE_TEST_SUITE_P(
    Selections, ListMenuTest,
    ::testing::Values(MenuCase{"NoSelection", {}, 2, {"three"}},
                      MenuCase{"AnotherRowSelected", {0, 1}, 3, {"four"}},
                      MenuCase{"WithinTheSelection", {1, 2, 4}, 2, {"two", "three", "five"}}),
    [](const ::testing::TestParamInfo<MenuCase>& param) { return param.param.name; });

using ListWithoutMenuTest = RowsTest;

TEST_F(ListWithoutMenuTest, ARightClickShowsNoMenu)
{
	ASSERT_TRUE(Shown());
	ASSERT_TRUE(displaytest::RightClickRow("Rows", "Rows", 1));
	// The request is handled before the marker, and what it showed is shown
	// once the display has caught up.
	fWindow->PostMessage(kMarker);
	ASSERT_TRUE(fWindow->WaitForMessage(kMarker));
	displaytest::Sync();
	EXPECT_TRUE(displaytest::PopUpMenuLabels().empty());
	// The click still selects its row, even with no menu to open.
	EXPECT_EQ(SelectedNames(), NameList{"two"});
}

} // namespace
