#ifndef KORVANE_TESTS_PLATFORM_GUI_LIST_FIXTURE_H
#define KORVANE_TESTS_PLATFORM_GUI_LIST_FIXTURE_H

#include "GuiFixture.h"

#include <ColumnListView.h>

#include <string>
#include <vector>

// A window "Rows" with an unsorted list "Rows" of five rows named "one" to
// "five" (track numbers 1 to 5 in field 0, the name in field 1).
class RowsWindow : public RecordingWindow
{
public:
	RowsWindow();

	// With the window locked: the names of the rows in the order shown,
	// and of the selected ones as Be-style code walks them.
	std::vector<std::string> Names();
	std::vector<std::string> SelectedNames();

	BColumnListView* fList;
};

class RowsTest : public GuiTest
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Waits until the list shows its five rows.
	bool Shown();
	// Locks the window for the read.
	std::vector<std::string> SelectedNames();
	std::vector<std::string> Names();

	RowsWindow* fWindow = nullptr;
};

#endif
