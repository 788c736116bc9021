/*
 * Builds a window with a five-row list and gives tests the names of its rows. The readers in
 * RowsWindow walk the list directly and need the window locked; their namesakes in RowsTest take
 * the lock and copy the names out for the test thread. What the display shows is separate, and
 * Shown waits for it.
 */
#include "ListFixture.h"

#include <ColumnTypes.h>
#include <DisplayTest.h>
#include <View.h>

RowsWindow::RowsWindow() : RecordingWindow(BRect(150, 150, 449, 349), "Rows")
{
	fList = new BColumnListView(Bounds(), "Rows", B_FOLLOW_ALL_SIDES, B_WILL_DRAW, B_PLAIN_BORDER,
	                            false);
	AddChild(fList);
	fList->AddColumn(new BIntegerColumn("Track #", 60, 20, 100, B_ALIGN_CENTER), 0);
	fList->AddColumn(new BStringColumn("Name", 200, 40, 400, B_TRUNCATE_END), 1);
	const char* names[] = {"one", "two", "three", "four", "five"};
	for (int32 i = 0; i < 5; i++) {
		BRow* row = new BRow(16);
		row->SetField(new BIntegerField(i + 1), 0);
		row->SetField(new BStringField(names[i]), 1);
		fList->AddRow(row);
	}
}

namespace
{

// The cast relies on field 1 of each row being a BStringField, as the constructor sets it.
std::string NameOf(BRow* row)
{
	return static_cast<BStringField*>(row->GetField(1))->String();
}

} // namespace

std::vector<std::string> RowsWindow::Names()
{
	std::vector<std::string> names;
	for (int32 i = 0; i < fList->CountRows(); i++)
		names.push_back(NameOf(fList->RowAt(i)));
	return names;
}

std::vector<std::string> RowsWindow::SelectedNames()
{
	std::vector<std::string> names;
	BRow* row = nullptr;
	// Null asks for the first selected row, and each row passed back asks for the next until null
	// ends the walk.
	while ((row = fList->CurrentSelection(row)) != nullptr)
		names.push_back(NameOf(row));
	return names;
}

void RowsTest::SetUp()
{
	GuiTest::SetUp();
	fWindow = new RowsWindow();
	fWindow->Show();
}

void RowsTest::TearDown()
{
	fWindow->QuitAndWait();
	GuiTest::TearDown();
}

bool RowsTest::Shown()
{
	return ktest::WaitFor([] { return displaytest::ListCells("Rows", "Rows").size() == 5; });
}

std::vector<std::string> RowsTest::SelectedNames()
{
	std::vector<std::string> names;
	// If the lock fails, the work doesn't run and the result is empty, just as with no selection.
	fWindow->Locked([&] { names = fWindow->SelectedNames(); });
	return names;
}

std::vector<std::string> RowsTest::Names()
{
	std::vector<std::string> names;
	fWindow->Locked([&] { names = fWindow->Names(); });
	return names;
}
