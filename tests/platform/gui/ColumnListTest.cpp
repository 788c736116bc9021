#include "GuiFixture.h"

#include <ColumnListView.h>
#include <ColumnTypes.h>
#include <DisplayTest.h>
#include <View.h>

#include <string>
#include <vector>

namespace
{

constexpr uint32 kInvoked = FourCharCode("invk");

BRow* MakeRow(int32 track, const char* name, const char* time = "1:00.00")
{
	BRow* row = new BRow(16);
	row->SetField(new BIntegerField(track), 0);
	row->SetField(new BStringField(name), 1);
	row->SetField(new BStringField(time), 2);
	return row;
}

void AddColumns(BColumnListView* list, float unit)
{
	list->AddColumn(new BIntegerColumn("Track #", 2 * unit, unit, 5 * unit, B_ALIGN_CENTER), 0);
	list->AddColumn(new BStringColumn("Name", 10 * unit, 2 * unit, 20 * unit, B_TRUNCATE_END), 1);
	list->AddColumn(new BStringColumn("Length", 2 * unit, 2 * unit, 4 * unit, B_TRUNCATE_END), 2);
}

std::vector<std::string> Names(BColumnListView* list)
{
	std::vector<std::string> names;
	for (int32 i = 0; i < list->CountRows(); i++)
		names.push_back(static_cast<BStringField*>(list->RowAt(i)->GetField(1))->String());
	return names;
}

struct SortCase {
	const char* name;
	int32 column;
	bool ascending;
	std::vector<std::string> expected;
};

class SortOrderTest : public ::testing::TestWithParam<SortCase>
{
};

// Rows go to their place as they are added, equal keys in arrival order.
TEST_P(SortOrderTest, RowsStayInTheOrderOfTheSortColumn)
{
	const SortCase& c = GetParam();
	BColumnListView list(BRect(0, 0, 199, 99), "Listing", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	AddColumns(&list, 20);
	list.SetSortingEnabled(true);
	list.SetSortColumn(list.ColumnAt(c.column), false, c.ascending);
	list.AddRow(MakeRow(3, "b"));
	list.AddRow(MakeRow(1, "C"));
	list.AddRow(MakeRow(2, "a"));
	list.AddRow(MakeRow(1, "dup"));
	EXPECT_EQ(Names(&list), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, SortOrderTest,
    ::testing::Values(SortCase{"TrackAscending", 0, true, {"C", "dup", "a", "b"}},
                      SortCase{"TrackDescending", 0, false, {"b", "a", "C", "dup"}},
                      SortCase{"NameIgnoresCase", 1, true, {"a", "b", "C", "dup"}}),
    [](const ::testing::TestParamInfo<SortCase>& param) { return param.param.name; });

TEST(ColumnListSelection, PositionsAndSelectionFollowTheOrderShown)
{
	BColumnListView list(BRect(0, 0, 199, 99), "Listing", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	AddColumns(&list, 20);
	for (int32 track : {1, 2, 3})
		list.AddRow(MakeRow(track, std::to_string(track).c_str()));

	list.AddToSelection(list.RowAt(1));
	list.AddToSelection(list.RowAt(2));
	EXPECT_EQ(list.CurrentSelection(), list.RowAt(1));
	EXPECT_EQ(list.CurrentSelection(list.RowAt(1)), list.RowAt(2));
	EXPECT_EQ(list.CurrentSelection(list.RowAt(2)), nullptr);

	list.DeselectAll();
	list.AddToSelection(list.RowAt(3)); // past the end: no such row
	EXPECT_EQ(list.CurrentSelection(), nullptr);
	EXPECT_EQ(list.RowAt(-1), nullptr);
}

// The listing as a window shows it, with what the user does on the display.
class ListWindow : public RecordingWindow
{
public:
	ListWindow() : RecordingWindow(BRect(200, 200, 499, 399), "List test")
	{
		BView* background = new BView(Bounds(), "WINDOW_INTERNAL", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		AddChild(background);
		fList = new BColumnListView(background->Bounds(), "Listing", B_FOLLOW_ALL_SIDES,
		                            B_WILL_DRAW, B_PLAIN_BORDER, true);
		background->AddChild(fList);
		AddColumns(fList, be_plain_font->StringWidth("Track #") / 2);
		fList->SetSortingEnabled(true);
		fList->SetSortColumn(fList->ColumnAt(0), false, true);
		fList->SetInvocationMessage(new BMessage(kInvoked));
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kInvoked) {
			BRow* selected = fList->CurrentSelection();
			std::lock_guard<std::mutex> guard(fSelectionLock);
			fInvokedOn.push_back(selected != nullptr
			                         ? static_cast<BStringField*>(selected->GetField(1))->String()
			                         : "(none)");
			int32 index = -1;
			message->FindInt32("index", &index);
			fInvokedIndexes.push_back(index);
		}
		RecordingWindow::MessageReceived(message);
	}

	std::vector<std::string> InvokedOn()
	{
		std::lock_guard<std::mutex> guard(fSelectionLock);
		return fInvokedOn;
	}

	// The "index" of each invocation, -1 where it carried none.
	std::vector<int32> InvokedIndexes()
	{
		std::lock_guard<std::mutex> guard(fSelectionLock);
		return fInvokedIndexes;
	}

	BColumnListView* fList;

private:
	std::mutex fSelectionLock;
	std::vector<std::string> fInvokedOn;
	std::vector<int32> fInvokedIndexes;
};

class ColumnListDisplayTest : public GuiTest
{
protected:
	void SetUp() override
	{
		GuiTest::SetUp();
		fWindow = new ListWindow();
		fWindow->Show();
		ASSERT_TRUE(fWindow->Locked([&] {
			fWindow->fList->AddRow(MakeRow(2, "b side", "10:02.03"));
			fWindow->fList->AddRow(MakeRow(3, "A side"));
			fWindow->fList->AddRow(MakeRow(1, "c side"));
		}));
	}

	void TearDown() override
	{
		fWindow->QuitAndWait();
		GuiTest::TearDown();
	}

	std::vector<std::string> ShownColumn(size_t column)
	{
		std::vector<std::string> texts;
		for (const auto& row : displaytest::ListCells("List test", "Listing"))
			texts.push_back(row.size() > column ? row[column] : "?");
		return texts;
	}

	std::vector<std::string> ModelNames()
	{
		std::vector<std::string> names;
		fWindow->Locked([&] { names = Names(fWindow->fList); });
		return names;
	}

	ListWindow* fWindow = nullptr;
};

TEST_F(ColumnListDisplayTest, ShowsRowsSortedAndResortsOnColumnTitleClicks)
{
	using Column = std::vector<std::string>;
	ASSERT_TRUE(ktest::WaitFor([&] { return ShownColumn(0) == Column{"1", "2", "3"}; }));
	EXPECT_EQ(ShownColumn(1), (Column{"c side", "b side", "A side"}));
	EXPECT_EQ(ShownColumn(2), (Column{"1:00.00", "10:02.03", "1:00.00"}));
	EXPECT_EQ(displaytest::ColumnTitles("List test", "Listing"),
	          (Column{"Track #", "Name", "Length"}));

	ASSERT_TRUE(displaytest::ClickColumnTitle("List test", "Listing", "Name"));
	ASSERT_TRUE(ktest::WaitFor([&] {
		return ModelNames() == Column{"A side", "b side", "c side"};
	}));
	EXPECT_TRUE(ktest::WaitFor([&] {
		return ShownColumn(1) == Column{"A side", "b side", "c side"};
	}));

	// The second click on the same title reverses the order.
	ASSERT_TRUE(displaytest::ClickColumnTitle("List test", "Listing", "Name"));
	EXPECT_TRUE(ktest::WaitFor([&] {
		return ModelNames() == Column{"c side", "b side", "A side"};
	}));
	EXPECT_TRUE(ktest::WaitFor([&] {
		return ShownColumn(1) == Column{"c side", "b side", "A side"};
	}));

	// Rows added now go to their place in the new order.
	ASSERT_TRUE(fWindow->Locked([&] { fWindow->fList->AddRow(MakeRow(4, "B2")); }));
	EXPECT_TRUE(ktest::WaitFor([&] {
		return ShownColumn(1) == Column{"c side", "B2", "b side", "A side"};
	}));
}

// Rows that reach the display together, as when it falls behind a fast
// sender, are painted once; each row is shown as high as it asks. The list
// is first filled past its height, so that the batch does not also bring in
// the scroll bar (a change of layout, painted on its own).
TEST_F(ColumnListDisplayTest, RowsArrivingTogetherArePaintedOnceAtTheirHeight)
{
	ASSERT_TRUE(fWindow->Locked([&] {
		for (int32 track = 4; track < 24; track++)
			fWindow->fList->AddRow(MakeRow(track, "more"));
	}));
	ASSERT_TRUE(ktest::WaitFor([&] { return ShownColumn(0).size() == 23; }));
	displaytest::Sync();
	displaytest::Sync();
	EXPECT_EQ(displaytest::RowHeight("List test", "Listing", 0), 16);
	ASSERT_TRUE(displaytest::CountListPaints("List test", "Listing"));

	// Track 0 sorts first, so the batch lands in the rows shown.
	displaytest::HoldDisplay();
	ASSERT_TRUE(fWindow->Locked([&] {
		for (int32 i = 0; i < 20; i++)
			fWindow->fList->AddRow(MakeRow(0, "early"));
	}));
	displaytest::ReleaseDisplay();
	ASSERT_TRUE(ktest::WaitFor([&] { return ShownColumn(0).size() == 43; }));
	EXPECT_TRUE(
	    ktest::WaitFor([] { return displaytest::ListPaints("List test", "Listing") > 0; }));
	displaytest::Sync();
	displaytest::Sync();
	EXPECT_EQ(displaytest::ListPaints("List test", "Listing"), 1);
	EXPECT_EQ(displaytest::RowHeight("List test", "Listing", 42), 16);
}

// Rows that arrive one by one, as a listing hands them over, repaint the
// list only while they show: the window shows about ten rows, and the rows
// that land below them leave the shown ones alone.
TEST_F(ColumnListDisplayTest, RowsArrivingOutOfSightDoNotRepaintTheShownRows)
{
	ASSERT_TRUE(ktest::WaitFor([&] { return ShownColumn(0).size() == 3; }));
	ASSERT_TRUE(displaytest::CountListPaints("List test", "Listing"));
	for (int32 track = 4; track <= 60; track++) {
		ASSERT_TRUE(fWindow->Locked([&] { fWindow->fList->AddRow(MakeRow(track, "more")); }));
		displaytest::Sync();
	}
	ASSERT_TRUE(ktest::WaitFor([&] { return ShownColumn(0).size() == 60; }));
	displaytest::Sync();
	EXPECT_LE(displaytest::ListPaints("List test", "Listing"), 15);
	EXPECT_EQ(displaytest::RowHeight("List test", "Listing", 59), 16);
}

TEST_F(ColumnListDisplayTest, SelectionIsSharedBetweenProgramAndUser)
{
	ASSERT_TRUE(fWindow->Locked([&] {
		fWindow->fList->DeselectAll();
		fWindow->fList->AddToSelection(fWindow->fList->RowAt(1));
	}));
	EXPECT_TRUE(ktest::WaitFor(
	    [&] { return displaytest::SelectedRows("List test", "Listing") == std::vector<int>{1}; }));

	ASSERT_TRUE(displaytest::ClickRow("List test", "Listing", 2));
	EXPECT_TRUE(ktest::WaitFor([&] {
		BRow* selected = nullptr;
		BRow* third = nullptr;
		fWindow->Locked([&] {
			selected = fWindow->fList->CurrentSelection();
			third = fWindow->fList->RowAt(2);
		});
		return selected != nullptr && selected == third;
	}));
	EXPECT_EQ(displaytest::SelectedRows("List test", "Listing"), std::vector<int>{2});

	ASSERT_TRUE(fWindow->Locked([&] { fWindow->fList->DeselectAll(); }));
	EXPECT_TRUE(ktest::WaitFor(
	    [&] { return displaytest::SelectedRows("List test", "Listing").empty(); }));
}

TEST_F(ColumnListDisplayTest, DoubleClickAndEnterSendTheInvocationMessage)
{
	ASSERT_TRUE(ktest::WaitFor(
	    [&] { return displaytest::ListCells("List test", "Listing").size() == 3; }));
	ASSERT_TRUE(displaytest::DoubleClickRow("List test", "Listing", 1));
	ASSERT_TRUE(ktest::WaitFor([&] { return fWindow->InvokedOn().size() == 1; }));
	EXPECT_EQ(fWindow->InvokedOn()[0], "b side");

	// Enter invokes even without a selection; the window decides.
	ASSERT_TRUE(fWindow->Locked([&] { fWindow->fList->DeselectAll(); }));
	ASSERT_TRUE(displaytest::PressEnterInList("List test", "Listing"));
	ASSERT_TRUE(ktest::WaitFor([&] { return fWindow->InvokedOn().size() == 2; }));
	EXPECT_EQ(fWindow->InvokedOn()[1], "(none)");
	EXPECT_EQ(fWindow->InvokedIndexes(), (std::vector<int32>{1, -1}));
}

// The invocation names the row the user invoked, also when the window has
// moved its selection before it takes the invocation.
TEST_F(ColumnListDisplayTest, InvocationCarriesTheInvokedRow)
{
	ASSERT_TRUE(ktest::WaitFor(
	    [&] { return displaytest::ListCells("List test", "Listing").size() == 3; }));
	ASSERT_TRUE(displaytest::ClickRow("List test", "Listing", 2));
	ASSERT_TRUE(ktest::WaitFor(
	    [&] { return displaytest::SelectedRows("List test", "Listing") == std::vector<int>{2}; }));
	// The window is held while the user invokes, and selects another row
	// before it takes the invocation.
	ASSERT_TRUE(fWindow->Lock());
	displaytest::PressEnterInList("List test", "Listing");
	displaytest::DoubleClickRow("List test", "Listing", 1);
	displaytest::Sync();
	fWindow->fList->DeselectAll();
	fWindow->fList->AddToSelection(fWindow->fList->RowAt(0));
	fWindow->Unlock();
	ASSERT_TRUE(ktest::WaitFor([&] { return fWindow->InvokedIndexes().size() == 2; }));
	EXPECT_EQ(fWindow->InvokedIndexes(), (std::vector<int32>{2, 1}));
}

TEST_F(ColumnListDisplayTest, RefreshShowsChangedFieldsAndColumnsKeepTheirWidths)
{
	ASSERT_TRUE(fWindow->Locked([&] {
		static_cast<BStringField*>(fWindow->fList->RowAt(0)->GetField(1))->SetString("LP:renamed");
	}));
	fWindow->fList->Refresh(); // takes the lock itself
	EXPECT_TRUE(ktest::WaitFor([&] {
		auto cells = displaytest::ListCells("List test", "Listing");
		return !cells.empty() && cells[0][1] == "LP:renamed";
	}));
	int expected = static_cast<int>(be_plain_font->StringWidth("Track #") + 0.5f);
	EXPECT_EQ(displaytest::ColumnWidth("List test", "Listing", "Track #"), expected);
}

// The horizontal scroll bar shows only while the columns are wider than the
// list: they are 14 "Track #" halves wide, more than the window's 300.
TEST_F(ColumnListDisplayTest, HorizontalScrollBarShowsOnlyWhileTheColumnsDoNotFit)
{
	const int columns = static_cast<int>(14 * (be_plain_font->StringWidth("Track #") / 2));
	EXPECT_TRUE(ktest::WaitFor(
	    [] { return displaytest::HorizontalScrollBarShown("List test", "Listing"); }));
	ASSERT_TRUE(displaytest::ResizeWindow("List test", columns + 40, 200));
	EXPECT_TRUE(ktest::WaitFor(
	    [] { return !displaytest::HorizontalScrollBarShown("List test", "Listing"); }));
	ASSERT_TRUE(displaytest::ResizeWindow("List test", columns / 2, 200));
	EXPECT_TRUE(ktest::WaitFor(
	    [] { return displaytest::HorizontalScrollBarShown("List test", "Listing"); }));
}

} // namespace
