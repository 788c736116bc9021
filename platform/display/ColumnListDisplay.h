#ifndef KORVANE_PLATFORM_COLUMN_LIST_DISPLAY_H
#define KORVANE_PLATFORM_COLUMN_LIST_DISPLAY_H

#include "Display.h"

#include <InterfaceDefs.h>
#include <Messenger.h>

#include <string>
#include <vector>

// The display side of a BColumnListView: a ColumnListWidget that shows the
// view's columns, rows (in the view's order) and selection. Clicks on a
// column title, selections, double-clicks, Enter, column resizes, right
// clicks on rows and rows dragged within the list are posted to input.
namespace display
{

struct ListColumn {
	std::string title;
	float width;
	float minWidth;
	float maxWidth;
	alignment align;
	// A truncation mode of InterfaceDefs.h; -1 for a column that never
	// truncates.
	int32 truncation;
	bool visible;
};

struct ListRow {
	// The row's id in the view (BRow), which selections report.
	uint64 id;
	float height;
	std::vector<std::string> texts;
};

void CreateColumnList(Token token, Token parent, const char* name, const BMessenger& input,
                      border_style border, bool horizontalScrollBar, bool multipleSelection);
void SetListColumns(Token token, const std::vector<ListColumn>& columns);
void SetListRows(Token token, const std::vector<ListRow>& rows);
void InsertListRow(Token token, int32 index, const ListRow& row);
// echoOf is the serial of the user's selection that this shows back, -1
// for the view's own change. An echo older than the user's latest
// selection is dropped: the newer one is on its way to the view.
void SetListSelection(Token token, const std::vector<uint64>& ids, int64 echoOf = -1);
void SetListMultipleSelection(Token token, bool multiple);
// Whether the user may drag rows within the list.
void SetListRowDragging(Token token, bool enabled);
// column -1: no sort indicator.
void SetListSortIndicator(Token token, int32 column, bool ascending);

} // namespace display

#endif
