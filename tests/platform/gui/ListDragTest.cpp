/*
 * Drags rows of a BColumnListView on the display and checks the reorder message that its window
 * receives. The list only reports a drop; the rows move when the test passes that message to
 * MoveRows with the window locked. A place is a gap between rows, 0 to 5 for five rows, counted in
 * the order before the move. Further tests cover drops that must send nothing, sorted lists, Clear
 * and messages that MoveRows must refuse.
 */
#include "ListFixture.h"

#include <ColumnTypes.h>
#include <DisplayTest.h>

#include <string>
#include <vector>

namespace
{

constexpr uint32 kReorder = FourCharCode("reor");
constexpr uint32 kMarker = FourCharCode("mark");

using NameList = std::vector<std::string>;

// Reads "index" values until the first lookup that fails, so a message without them gives an empty
// vector.
std::vector<int32> Indexes(const BMessage& message)
{
	std::vector<int32> indexes;
	int32 index = 0;
	for (int32 i = 0; message.FindInt32("index", i, &index) == B_OK; i++)
		indexes.push_back(index);
	return indexes;
}

class ListDragTest : public RowsTest
{
protected:
	void SetUp() override
	{
		RowsTest::SetUp();
		ASSERT_TRUE(fWindow->Locked([&] {
			BMessage* reorder = new BMessage(kReorder);
			// Set on the template so that the drop test can see it arrive in the message sent.
			reorder->AddString("list", "Rows");
			fWindow->fList->SetReorderMessage(reorder);
		}));
		ASSERT_TRUE(Shown());
	}

	void Select(const std::vector<int32>& rows)
	{
		ASSERT_TRUE(fWindow->Locked([&] {
			for (int32 row : rows)
				fWindow->fList->AddToSelection(fWindow->fList->RowAt(row));
		}));
		// The drag acts on what the display has selected, so this waits for it to catch up. The
		// comparison is ordered, so callers pass rows in ascending order.
		ASSERT_TRUE(ktest::WaitFor([&] {
			return displaytest::SelectedRows("Rows", "Rows") ==
			       std::vector<int>(rows.begin(), rows.end());
		}));
	}

	// Returns once what the drop made the window post to itself has been
	// handled: the drop's input, then what that posted.
	void Settle()
	{
		// Round 0 waits for a count of 1 and round 1 for a count of 2. Since the record is never
		// emptied, the markers of a second call in the same test would already be counted.
		for (int32 round = 0; round < 2; round++) {
			fWindow->PostMessage(kMarker);
			ASSERT_TRUE(ktest::WaitFor([&] { return fWindow->CountMessages(kMarker) > round; }));
		}
	}
};

// The expected place follows from the drop: dropRow for the upper half of a row, dropRow + 1 for
// the lower half. Row 1 with lowerHalf gives 2, and dropRow 5, one past the last row, gives 5, the
// end.
struct DragCase {
	const char* name;
	std::vector<int32> selected;
	int dropRow;
	bool lowerHalf;
	int32 to;
	NameList after;
};

class ListDropTest : public ListDragTest, public ::testing::WithParamInterface<DragCase>
{
};

// The window hears where the rows go and moves them itself; the list moves
// nothing before it does.
TEST_P(ListDropTest, TheWindowIsToldAndMovesTheRows)
{
	const DragCase& c = GetParam();
	Select(c.selected);
	ASSERT_TRUE(displaytest::DragSelectedRows("Rows", "Rows", c.dropRow, c.lowerHalf));
	BMessage reorder;
	ASSERT_TRUE(fWindow->WaitForMessage(kReorder, &reorder));
	EXPECT_EQ(Indexes(reorder), c.selected);
	int32 to = -1;
	EXPECT_EQ(reorder.FindInt32("to", &to), B_OK);
	EXPECT_EQ(to, c.to);
	const char* list = nullptr;
	EXPECT_EQ(reorder.FindString("list", &list), B_OK);
	EXPECT_EQ(Names(), (NameList{"one", "two", "three", "four", "five"}));

	// Starts as a failure, so that B_OK below can only come from MoveRows.
	status_t moved = B_ERROR;
	ASSERT_TRUE(fWindow->Locked([&] { moved = fWindow->fList->MoveRows(&reorder); }));
	EXPECT_EQ(moved, B_OK);
	EXPECT_EQ(Names(), c.after);
	// Shown so, with the moved rows still selected.
	EXPECT_TRUE(ktest::WaitFor([&] {
		auto cells = displaytest::ListCells("Rows", "Rows");
		NameList shown;
		// Column 1 holds the name. A row with fewer cells shows as "?", which makes the comparison
		// fail instead of reading past the row's end.
		for (const auto& row : cells)
			shown.push_back(row.size() > 1 ? row[1] : "?");
		return shown == c.after;
	}));
	const NameList before{"one", "two", "three", "four", "five"};
	NameList selected;
	std::vector<int> shownSelected;
	// Derives the expected selection by walking the final order and keeping the names that were
	// selected before. For OneRowDown, "two" goes from row 1 to row 2, so the result is {"two"}
	// and {2}.
	for (size_t row = 0; row < c.after.size(); row++) {
		for (int32 index : c.selected) {
			if (before[static_cast<size_t>(index)] == c.after[row]) {
				selected.push_back(c.after[row]);
				shownSelected.push_back(static_cast<int>(row));
			}
		}
	}
	EXPECT_EQ(SelectedNames(), selected);
	EXPECT_TRUE(
	    ktest::WaitFor([&] { return displaytest::SelectedRows("Rows", "Rows") == shownSelected; }));
}

// Selected rows above the place shift it when they are taken out. In RowsApartOntoOneOfThem the
// place is 3 and rows 0 and 2 lie above it, so the three rows go in at 3 - 2 = 1: after "two" and
// before "four", in their old order.
INSTANTIATE_TEST_SUITE_P(
    Drops, ListDropTest,
    ::testing::Values(
        DragCase{"OneRowDown", {1}, 3, false, 3, {"one", "three", "two", "four", "five"}},
        DragCase{"OneRowUpOnALowerHalf", {4}, 1, true, 2, {"one", "two", "five", "three", "four"}},
        DragCase{"RowsApartToTheEnd", {0, 2}, 5, false, 5, {"two", "four", "five", "one", "three"}},
        DragCase{"RowsToTheTop", {3, 4}, 0, false, 0, {"four", "five", "one", "two", "three"}},
        DragCase{"RowsApartOntoOneOfThem",
                 {0, 2, 4},
                 2,
                 true,
                 3,
                 {"two", "one", "three", "five", "four"}}),
    [](const ::testing::TestParamInfo<DragCase>& param) { return param.param.name; });

struct StayCase {
	const char* name;
	std::vector<int32> selected;
	int dropRow;
	bool lowerHalf;
	bool sorted;
};

class ListStayTest : public ListDragTest, public ::testing::WithParamInterface<StayCase>
{
};

// Rows dropped where they are, or in a sorted list, tell the window
// nothing.
TEST_P(ListStayTest, ADropThatMovesNothingSendsNothing)
{
	const StayCase& c = GetParam();
	// Sorting by ascending track number keeps the rows as they were. Moving row 0 to place 4 would
	// be a real move in an unsorted list, so only the sorting can keep it silent.
	if (c.sorted) {
		ASSERT_TRUE(fWindow->Locked([&] {
			fWindow->fList->SetSortingEnabled(true);
			fWindow->fList->SetSortColumn(fWindow->fList->ColumnAt(0), false, true);
		}));
	}
	Select(c.selected);
	ASSERT_TRUE(displaytest::DragSelectedRows("Rows", "Rows", c.dropRow, c.lowerHalf));
	// A message that must not come can't be waited for; the count of zero means something only
	// once the window has worked through the drop.
	Settle();
	EXPECT_EQ(fWindow->CountMessages(kReorder), 0);
}

// Row 1 lies between places 1 and 2, so a drop on its own lower half and one before row 2 both
// mean place 2 and move nothing. The run of rows 1 to 3 likewise covers places 1 to 4, and its
// drop means 3.
INSTANTIATE_TEST_SUITE_P(Drops, ListStayTest,
                         ::testing::Values(StayCase{"OntoItself", {1}, 1, true, false},
                                           StayCase{"BeforeTheNextRow", {1}, 2, false, false},
                                           StayCase{"WithinARun", {1, 2, 3}, 2, true, false},
                                           StayCase{"SortedList", {0}, 4, false, true}),
                         [](const ::testing::TestParamInfo<StayCase>& param) {
	                         return param.param.name;
                         });

// A target that reads the rows at the positions told hears of drops on a
// sorted list too, in the order shown; the list itself still moves nothing.
TEST_F(ListDragTest, ASortedListTellsWhenAskedTo)
{
	ASSERT_TRUE(fWindow->Locked([&] {
		fWindow->fList->SetSortingEnabled(true);
		fWindow->fList->SetSortColumn(fWindow->fList->ColumnAt(0), false, false);
		fWindow->fList->SetReorderWhenSorted(true);
	}));
	// Descending track numbers put "five" first. Waiting for that makes row 0 in the next step
	// mean "five".
	ASSERT_TRUE(ktest::WaitFor([&] { return Names().front() == "five"; }));
	Select({0});
	ASSERT_TRUE(displaytest::DragSelectedRows("Rows", "Rows", 3));
	BMessage reorder;
	ASSERT_TRUE(fWindow->WaitForMessage(kReorder, &reorder));
	EXPECT_EQ(Indexes(reorder), (std::vector<int32>{0}));
	int32 to = -1;
	EXPECT_EQ(reorder.FindInt32("to", &to), B_OK);
	EXPECT_EQ(to, 3);
	// Starts as B_OK, so the refusal must come from MoveRows. Being told of drops doesn't let a
	// sorted list be reordered by hand.
	status_t moved = B_OK;
	ASSERT_TRUE(fWindow->Locked([&] { moved = fWindow->fList->MoveRows(&reorder); }));
	EXPECT_EQ(moved, B_NOT_ALLOWED);
	EXPECT_EQ(Names(), (NameList{"five", "four", "three", "two", "one"}));
}

// Clear takes every row, selected or not, from the list and the display.
TEST_F(ListDragTest, ClearLeavesNoRows)
{
	Select({1, 2});
	ASSERT_TRUE(fWindow->Locked([&] { fWindow->fList->Clear(); }));
	EXPECT_TRUE(Names().empty());
	EXPECT_TRUE(SelectedNames().empty());
	EXPECT_TRUE(ktest::WaitFor([] { return displaytest::ListCells("Rows", "Rows").empty(); }));
	EXPECT_TRUE(displaytest::SelectedRows("Rows", "Rows").empty());
}

TEST(ListMoveRows, RefusesWhatNamesNoRowOrPlace)
{
	RowsWindow* window = new RowsWindow(); // never shown: a list without a display
	BColumnListView* list = window->fList;
	struct Case {
		const char* name;
		std::vector<int32> indexes;
		int32 to;
		status_t expected;
	};
	// Valid rows are 0 to 4 and valid places 0 to 5, so 5 is a bad row and 6 a bad place. A place
	// of -1 is never sent; it makes the loop leave out "to".
	const Case cases[] = {{"NoRows", {}, 0, B_BAD_VALUE},
	                      {"RowPastTheEnd", {5}, 0, B_BAD_VALUE},
	                      {"RowTwice", {1, 1}, 4, B_BAD_VALUE},
	                      {"PlacePastTheEnd", {1}, 6, B_BAD_VALUE},
	                      {"NoPlace", {1}, -1, B_BAD_VALUE}};
	for (const Case& c : cases) {
		BMessage reorder(kReorder);
		for (int32 index : c.indexes)
			reorder.AddInt32("index", index);
		if (c.to >= 0)
			reorder.AddInt32("to", c.to);
		EXPECT_EQ(list->MoveRows(&reorder), c.expected) << c.name;
	}
	// Checked after all the refusals, since a refused message must not move some of its rows
	// either.
	EXPECT_EQ(window->Names(), (NameList{"one", "two", "three", "four", "five"}));

	// Row 0 to place 5 names a valid row and place, so this refusal comes from the sorting alone.
	BMessage reorder(kReorder);
	reorder.AddInt32("index", 0);
	reorder.AddInt32("to", 5);
	list->SetSortingEnabled(true);
	list->SetSortColumn(list->ColumnAt(1), false, true);
	EXPECT_EQ(list->MoveRows(&reorder), B_NOT_ALLOWED);
	window->Lock();
	// Quit needs the lock taken above and destroys the window together with its list.
	window->Quit();
}

} // namespace
