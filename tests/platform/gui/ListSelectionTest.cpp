/*
 * Checks that the selection of a BColumnListView follows its mode, whether the user clicks or the
 * window's code changes it. Each test compares two views: the names the window walks with
 * CurrentSelection, and the rows the display shows as selected. Clicks travel from the display to
 * the window and changes in code travel the other way, so the side that hears last is polled.
 */
#include "ListFixture.h"

#include <DisplayTest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using NameList = std::vector<std::string>;

struct Click {
	int row;
	uint32 modifiers;
};

// The outcome is given twice, as names for the window's side and as row numbers for the display's,
// and the two must describe the same rows.
struct ClickCase {
	const char* name;
	list_view_type mode;
	std::vector<Click> clicks;
	NameList selected;
	std::vector<int> shown;
};

class ListClickTest : public RowsTest, public ::testing::WithParamInterface<ClickCase>
{
};

// What the user selects is what the window walks with CurrentSelection,
// in the order shown, and what the list shows.
TEST_P(ListClickTest, ClicksWithModifiersSelectAsTheModeAllows)
{
	const ClickCase& c = GetParam();
	// The mode is set before the first click, since it decides what the modifiers do.
	ASSERT_TRUE(fWindow->Locked([&] { fWindow->fList->SetSelectionMode(c.mode); }));
	ASSERT_TRUE(Shown());
	// No waiting between clicks, so a later one may reach the display before the window has dealt
	// with an earlier one.
	for (const Click& click : c.clicks)
		ASSERT_TRUE(displaytest::ClickRowWithModifiers("Rows", "Rows", click.row, click.modifiers));
	// Polled, because the window learns of the clicks only after the display has handled them.
	EXPECT_TRUE(ktest::WaitFor([&] { return SelectedNames() == c.selected; }));
	EXPECT_TRUE(
	    ktest::WaitFor([&] { return displaytest::SelectedRows("Rows", "Rows") == c.shown; }));
}

constexpr uint32 kShift = B_SHIFT_KEY;
// The cases called Ctrl send the Command modifier, which is the one that toggles rows here.
constexpr uint32 kCtrl = B_COMMAND_KEY;

// In a range, the plain click sets one end and the shift click the other, in either direction.
// CtrlAddsAndTakesAwayRows goes {0}, {0, 2}, {0, 2, 4}, {0, 1, 2, 4} and, as row 2 is clicked
// again, {0, 1, 4}. In single mode both modifiers act like a plain click.
INSTANTIATE_TEST_SUITE_P(
    Modes, ListClickTest,
    ::testing::Values(ClickCase{"ShiftSelectsARangeDown",
                                B_MULTIPLE_SELECTION_LIST,
                                {{1, 0}, {3, kShift}},
                                {"two", "three", "four"},
                                {1, 2, 3}},
                      ClickCase{"ShiftSelectsARangeUp",
                                B_MULTIPLE_SELECTION_LIST,
                                {{4, 0}, {2, kShift}},
                                {"three", "four", "five"},
                                {2, 3, 4}},
                      // Quick clicks: each one is judged against the one before, not
                      // against the window's echo of an older selection.
                      ClickCase{"CtrlAddsAndTakesAwayRows",
                                B_MULTIPLE_SELECTION_LIST,
                                {{0, 0}, {2, kCtrl}, {4, kCtrl}, {1, kCtrl}, {2, kCtrl}},
                                {"one", "two", "five"},
                                {0, 1, 4}},
                      ClickCase{"APlainClickStartsAfresh",
                                B_MULTIPLE_SELECTION_LIST,
                                {{0, 0}, {3, kShift}, {4, 0}},
                                {"five"},
                                {4}},
                      ClickCase{"SingleModeShiftSelectsOneRow",
                                B_SINGLE_SELECTION_LIST,
                                {{1, 0}, {3, kShift}},
                                {"four"},
                                {3}},
                      ClickCase{"SingleModeCtrlSelectsOneRow",
                                B_SINGLE_SELECTION_LIST,
                                {{1, 0}, {3, kCtrl}},
                                {"four"},
                                {3}}),
    [](const ::testing::TestParamInfo<ClickCase>& param) { return param.param.name; });

using ListSelectionTest = RowsTest;

TEST_F(ListSelectionTest, TheWindowChangesTheSelectionAsTheModeAllows)
{
	ASSERT_TRUE(Shown());
	ASSERT_TRUE(fWindow->Locked([&] {
		BColumnListView* list = fWindow->fList;
		EXPECT_EQ(list->SelectionMode(), B_MULTIPLE_SELECTION_LIST);
		// Added out of order on purpose: the walk below must follow the order shown, not the order
		// of adding.
		for (int32 i : {3, 0, 2})
			list->AddToSelection(list->RowAt(i));
		list->Deselect(list->RowAt(2));
		list->Deselect(list->RowAt(1)); // not selected: nothing changes
	}));
	EXPECT_EQ(SelectedNames(), (NameList{"one", "four"}));
	EXPECT_TRUE(ktest::WaitFor([&] {
		return displaytest::SelectedRows("Rows", "Rows") == std::vector<int>{0, 3};
	}));

	// Single selection keeps the first row, and adding replaces it.
	ASSERT_TRUE(
	    fWindow->Locked([&] { fWindow->fList->SetSelectionMode(B_SINGLE_SELECTION_LIST); }));
	// "four" was added before "one", yet "one" stays, so first means first in the list and not
	// first selected.
	EXPECT_EQ(SelectedNames(), (NameList{"one"}));
	EXPECT_TRUE(ktest::WaitFor(
	    [&] { return displaytest::SelectedRows("Rows", "Rows") == std::vector<int>{0}; }));
	ASSERT_TRUE(fWindow->Locked([&] { fWindow->fList->AddToSelection(fWindow->fList->RowAt(4)); }));
	EXPECT_EQ(SelectedNames(), (NameList{"five"}));
	EXPECT_TRUE(ktest::WaitFor(
	    [&] { return displaytest::SelectedRows("Rows", "Rows") == std::vector<int>{4}; }));
}

} // namespace
