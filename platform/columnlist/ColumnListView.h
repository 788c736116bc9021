#ifndef KORVANE_PLATFORM_COLUMN_LIST_VIEW_H
#define KORVANE_PLATFORM_COLUMN_LIST_VIEW_H

#include <ColumnTypes.h>
#include <Row.h>
#include <View.h>

#include <string>
#include <vector>

class BMessage;
class BPopUpMenu;

namespace display
{
struct ListRow;
}

// A list of rows in columns, drawn by a Qt tree view. The rows, their order
// and the selection live here; positions (RowAt, IndexOf) are the order
// shown. With sorting on, rows stay in the order of the sort columns, also
// after the user clicks a column title (the first click sorts by that
// column ascending, the next one reverses it). Rows are top level only: a
// parent row is not supported. The horizontal scroll bar, when asked for,
// shows while the columns are wider than the list. Use with the window
// locked.
class BColumnListView : public BView
{
public:
	BColumnListView(BRect rect, const char* name, uint32 resizingMode, uint32 flags,
	                border_style border = B_NO_BORDER, bool showHorizontalScrollbar = true);
	virtual ~BColumnListView();

	// Takes ownership of column; it shows the field of logicalFieldIndex.
	void AddColumn(BColumn* column, int32 logicalFieldIndex);
	int32 CountColumns() const { return static_cast<int32>(fColumns.size()); }
	BColumn* ColumnAt(int32 index) const;

	void SetSortingEnabled(bool enabled);
	bool SortingEnabled() const { return fSortingEnabled; }
	// With add false, column becomes the only sort column; with add true it
	// becomes the last key (or changes direction if it is one already).
	void SetSortColumn(BColumn* column, bool add, bool ascending);
	int32 CountSortColumns() const { return static_cast<int32>(fSortKeys.size()); }
	BColumn* SortColumnAt(int32 index, bool* ascending = nullptr) const;

	// Takes ownership of row. With sorting on, the row goes to its place in
	// the sort order (after rows that compare equal) and index is ignored.
	void AddRow(BRow* row, BRow* parent = nullptr);
	void AddRow(BRow* row, int32 index, BRow* parent = nullptr);
	// Shows the row's fields anew and, with sorting on, moves it to its place.
	void UpdateRow(BRow* row);

	int32 CountRows(BRow* parent = nullptr) const;
	BRow* RowAt(int32 index, BRow* parent = nullptr) const;
	int32 IndexOf(BRow* row) const;

	// With B_MULTIPLE_SELECTION_LIST (the default) the user selects ranges
	// with Shift and single rows with Ctrl, and AddToSelection adds; with
	// B_SINGLE_SELECTION_LIST one row at most is selected, and
	// AddToSelection replaces the selection. Going to single selection keeps
	// the first selected row only.
	void SetSelectionMode(list_view_type mode);
	list_view_type SelectionMode() const { return fSelectionMode; }

	// The first selected row after lastSelected (from the top when null), or
	// null: passing each row back yields the selection in the order shown.
	BRow* CurrentSelection(BRow* lastSelected = nullptr) const;
	void AddToSelection(BRow* row);
	void Deselect(BRow* row);
	void DeselectAll();

	// Sent to the target (the window when there is none) when the user
	// double-clicks a row or presses Enter in the list, with "index" (int32)
	// the invoked row's position when there is one: the row double-clicked,
	// or the one shown selected at Enter, whatever the selection is by the
	// time the window takes the invocation. Takes ownership.
	void SetInvocationMessage(BMessage* message);
	BMessage* InvocationMessage() const { return fInvocationMessage; }
	void SetTarget(BHandler* target) { fTarget = target; }
	BHandler* Target() const { return fTarget; }
	status_t Invoke(BMessage* message = nullptr);

	// Lets the user drag the selected rows to another place in the list.
	// The list moves nothing itself: it sends a copy of message to the
	// target (the window when there is none) with "index" int32, repeated,
	// the positions of the rows dragged in the order shown, and "to" int32,
	// the position before which they were dropped (CountRows() for the
	// end). A drop that leaves every row where it is, or one while the rows
	// are sorted by a column (unless SetReorderWhenSorted), sends nothing.
	// Null (the default) turns dragging off. Takes ownership.
	void SetReorderMessage(BMessage* message);
	// Tells drops also while the rows are sorted, for a target that reads
	// the rows at the positions told (MoveRows still refuses then).
	void SetReorderWhenSorted(bool tell) { fReorderWhenSorted = tell; }
	BMessage* ReorderMessage() const { return fReorderMessage; }
	// Moves the rows a reorder message names before the row at "to",
	// keeping their order and their selection. B_BAD_VALUE when it names
	// no row, a row twice or a position out of range; B_NOT_ALLOWED while
	// the rows are sorted by a column.
	status_t MoveRows(const BMessage* reorder);

	// Shown at a right click over a row, which becomes the selection unless
	// it is selected already; its items act on the selection. Takes
	// ownership; null for no menu (the default).
	void SetContextMenu(BPopUpMenu* menu);
	BPopUpMenu* ContextMenu() const { return fContextMenu; }

	// Deletes every row.
	void Clear();

	// Shows every row's fields anew. Takes the window's lock itself.
	void Refresh();

	border_style Border() const { return fBorder; }

protected:
	void CreateWidget(uint64 parentToken) override;
	void PushState() override;
	bool HandleDisplayInput(BMessage* message) override;

private:
	// The invocation for the row that a display invocation names.
	void InvokeRow(BMessage* message);
	friend class BColumn;

	struct SortKey {
		BColumn* column;
		bool ascending;
	};

	int CompareRows(BRow* a, BRow* b) const;
	void Sort();
	int32 SortedIndexFor(BRow* row) const;
	BRow* FindRowById(uint64 id) const;
	void PushColumns() const;
	void PushRows() const;
	void PushInsert(int32 index) const;
	// echoOf: the serial of the user's selection shown back, or -1.
	void PushSelection(int64 echoOf = -1) const;
	void PushSortIndicator() const;
	// The row as the display shows it: its id, height and column texts.
	display::ListRow DisplayRow(const BRow* row) const;
	void HeaderClicked(int32 columnIndex);
	void ShowContextMenu(BMessage* request);
	bool IsSorted() const { return fSortingEnabled && !fSortKeys.empty(); }
	void RowsDropped(BMessage* drop);

	std::vector<BColumn*> fColumns;
	std::vector<BRow*> fRows;
	std::vector<SortKey> fSortKeys;
	bool fSortingEnabled = false;
	list_view_type fSelectionMode = B_MULTIPLE_SELECTION_LIST;
	BMessage* fInvocationMessage = nullptr;
	BPopUpMenu* fContextMenu = nullptr;
	BMessage* fReorderMessage = nullptr;
	bool fReorderWhenSorted = false;
	BHandler* fTarget = nullptr;
	border_style fBorder;
	bool fShowHorizontalScrollbar;
};

#endif
