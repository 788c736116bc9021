/*
 * Keeps the rows, columns, sort keys and selection of a flat list and mirrors them to a display
 * widget. The view's own vectors are the truth: the program's changes are made there first and
 * then pushed, and without a widget the pushes do nothing until PushState() sends the whole state.
 * User input comes back through HandleDisplayInput(), which finds rows by id, since their
 * positions may have changed meanwhile. Rows, columns, messages and the menu belong to the view
 * once handed over, and it deletes them.
 */
#include "ColumnListView.h"

#include "ColumnListDisplay.h"
#include "DisplayMessages.h"
#include "Invocation.h"
#include "PopUpMenu.h"
#include "Window.h"

#include <Looper.h>
#include <Message.h>

#include <algorithm>

BColumnListView::BColumnListView(BRect rect, const char* name, uint32 resizingMode, uint32 flags,
                                 border_style border, bool showHorizontalScrollbar)
    : BView(rect, name, resizingMode, flags), fBorder(border),
      fShowHorizontalScrollbar(showHorizontalScrollbar)
{
}

BColumnListView::~BColumnListView()
{
	for (BRow* row : fRows)
		delete row;
	for (BColumn* column : fColumns)
		delete column;
	delete fInvocationMessage;
	delete fContextMenu;
	delete fReorderMessage;
}

void BColumnListView::AddColumn(BColumn* column, int32 logicalFieldIndex)
{
	// A column that already has a list is refused, as two lists would both delete it.
	if (column == nullptr || column->fList != nullptr)
		return;
	column->fList = this;
	column->fFieldNum = logicalFieldIndex;
	fColumns.push_back(column);
	PushColumns();
	// Every row carries one text per column, so a new column means sending all rows again.
	PushRows();
}

BColumn* BColumnListView::ColumnAt(int32 index) const
{
	if (index < 0 || index >= CountColumns())
		return nullptr;
	return fColumns[static_cast<size_t>(index)];
}

void BColumnListView::SetSortingEnabled(bool enabled)
{
	// Turning sorting off keeps both the keys and the present row order; turning it on again sorts
	// by the kept keys.
	fSortingEnabled = enabled;
	if (enabled)
		Sort();
	PushSortIndicator();
}

void BColumnListView::SetSortColumn(BColumn* column, bool add, bool ascending)
{
	if (column == nullptr || column->fList != this)
		return;
	if (!add)
		fSortKeys.clear();
	// A column already among the keys keeps its rank and only changes direction: with keys A, B,
	// adding A as descending gives A descending, then B.
	auto existing = std::find_if(fSortKeys.begin(), fSortKeys.end(),
	                             [column](const SortKey& key) { return key.column == column; });
	if (existing != fSortKeys.end())
		existing->ascending = ascending;
	else
		fSortKeys.push_back(SortKey{column, ascending});
	if (fSortingEnabled)
		Sort();
	PushSortIndicator();
}

BColumn* BColumnListView::SortColumnAt(int32 index, bool* ascending) const
{
	if (index < 0 || index >= CountSortColumns())
		return nullptr;
	const SortKey& key = fSortKeys[static_cast<size_t>(index)];
	if (ascending != nullptr)
		*ascending = key.ascending;
	return key.column;
}

void BColumnListView::AddRow(BRow* row, BRow* parent)
{
	AddRow(row, CountRows(), parent);
}

// The parent is ignored, as the list has one level. While sorting is on and has keys, the sorted
// position replaces the index asked for.
void BColumnListView::AddRow(BRow* row, int32 index, BRow*)
{
	if (row == nullptr || row->fList != nullptr)
		return;
	if (fSortingEnabled && !fSortKeys.empty())
		index = SortedIndexFor(row);
	// With 3 rows, index -1 becomes 0 and index 9 becomes 3, the end.
	index = std::clamp(index, 0, CountRows());
	fRows.insert(fRows.begin() + index, row);
	row->fList = this;
	// A new row starts unselected, so inserting it needs no push of the selection.
	row->fSelected = false;
	PushInsert(index);
}

void BColumnListView::UpdateRow(BRow* row)
{
	auto at = std::find(fRows.begin(), fRows.end(), row);
	if (row == nullptr || at == fRows.end())
		return;
	if (fSortingEnabled && !fSortKeys.empty()) {
		// The row is taken out before the search, because its changed fields may leave it out of
		// order and the binary search needs the remaining rows sorted.
		fRows.erase(at);
		fRows.insert(fRows.begin() + SortedIndexFor(row), row);
	}
	PushRows();
	PushSelection();
}

void BColumnListView::Clear()
{
	for (BRow* row : fRows)
		delete row;
	fRows.clear();
	PushRows();
	PushSelection();
}

int32 BColumnListView::CountRows(BRow* parent) const
{
	return parent == nullptr ? static_cast<int32>(fRows.size()) : 0;
}

BRow* BColumnListView::RowAt(int32 index, BRow* parent) const
{
	if (parent != nullptr || index < 0 || index >= CountRows())
		return nullptr;
	return fRows[static_cast<size_t>(index)];
}

int32 BColumnListView::IndexOf(BRow* row) const
{
	auto at = std::find(fRows.begin(), fRows.end(), row);
	return at == fRows.end() ? -1 : static_cast<int32>(at - fRows.begin());
}

// Called with null and then with each result in turn, this walks the selected rows from top to
// bottom. A row that is not in the list ends the walk.
BRow* BColumnListView::CurrentSelection(BRow* lastSelected) const
{
	size_t start = 0;
	if (lastSelected != nullptr) {
		int32 index = IndexOf(lastSelected);
		if (index < 0)
			return nullptr;
		start = static_cast<size_t>(index) + 1;
	}
	for (size_t i = start; i < fRows.size(); i++) {
		if (fRows[i]->fSelected)
			return fRows[i];
	}
	return nullptr;
}

void BColumnListView::AddToSelection(BRow* row)
{
	if (row == nullptr || row->fList != this)
		return;
	if (fSelectionMode == B_SINGLE_SELECTION_LIST) {
		for (BRow* other : fRows)
			other->fSelected = false;
	}
	row->fSelected = true;
	PushSelection();
}

void BColumnListView::SetSelectionMode(list_view_type mode)
{
	if (mode == fSelectionMode)
		return;
	fSelectionMode = mode;
	if (mode == B_SINGLE_SELECTION_LIST) {
		// Only the topmost selected row survives the switch to single selection. With none
		// selected, first is null and matches no row.
		BRow* first = CurrentSelection();
		for (BRow* row : fRows)
			row->fSelected = row == first;
	}
	if (HasWidget())
		display::SetListMultipleSelection(WidgetToken(), mode == B_MULTIPLE_SELECTION_LIST);
	PushSelection();
}

void BColumnListView::Deselect(BRow* row)
{
	if (row == nullptr || row->fList != this || !row->fSelected)
		return;
	row->fSelected = false;
	PushSelection();
}

void BColumnListView::DeselectAll()
{
	for (BRow* row : fRows)
		row->fSelected = false;
	PushSelection();
}

void BColumnListView::SetInvocationMessage(BMessage* message)
{
	// Setting the message already held must return here, or it would be deleted and then kept.
	if (message == fInvocationMessage)
		return;
	delete fInvocationMessage;
	fInvocationMessage = message;
}

status_t BColumnListView::Invoke(BMessage* message)
{
	return platform::PostInvocation(message, fInvocationMessage, fTarget, Window());
}

void BColumnListView::SetReorderMessage(BMessage* message)
{
	if (message == fReorderMessage)
		return;
	delete fReorderMessage;
	fReorderMessage = message;
	if (HasWidget())
		display::SetListRowDragging(WidgetToken(), fReorderMessage != nullptr);
}

// Applies a message of the form RowsDropped() builds: "index" holds the rows to move and "to" the
// gap they go into, counted before any row is taken out. Everything is checked before fRows
// changes, so a failure leaves the order as it was.
status_t BColumnListView::MoveRows(const BMessage* reorder)
{
	if (reorder == nullptr)
		return B_BAD_VALUE;
	if (IsSorted())
		return B_NOT_ALLOWED;
	int32 to = -1;
	std::vector<BRow*> moved;
	int32 index = 0;
	for (int32 i = 0; reorder->FindInt32("index", i, &index) == B_OK; i++) {
		BRow* row = RowAt(index);
		if (row == nullptr || std::find(moved.begin(), moved.end(), row) != moved.end())
			return B_BAD_VALUE;
		moved.push_back(row);
	}
	if (moved.empty() || reorder->FindInt32("to", &to) != B_OK || to < 0 || to > CountRows())
		return B_BAD_VALUE;
	// Where the first moved row lands once the moved rows are taken out.
	BRow* before = to < CountRows() ? fRows[static_cast<size_t>(to)] : nullptr;
	// A row that moves itself cannot mark the place, so the next row that stays is used. With rows
	// A B C D, indexes 0 and 2 and "to" 2, C moves, so D marks the place and the result is B A C
	// D.
	while (before != nullptr && std::find(moved.begin(), moved.end(), before) != moved.end())
		before = RowAt(IndexOf(before) + 1);
	// Sorting by position keeps the moved rows in their relative order, however the message lists
	// them. It must happen while they are all still in fRows.
	std::sort(moved.begin(), moved.end(),
	          [this](BRow* a, BRow* b) { return IndexOf(a) < IndexOf(b); });
	for (BRow* row : moved)
		fRows.erase(std::find(fRows.begin(), fRows.end(), row));
	// Looked up only after the erasing, which shifts positions and invalidates iterators. A null
	// row stands for the end of the list.
	auto at = before != nullptr ? std::find(fRows.begin(), fRows.end(), before) : fRows.end();
	fRows.insert(at, moved.begin(), moved.end());
	PushRows();
	PushSelection();
	return B_OK;
}

// Reports a drop as a reorder message and moves nothing itself; the order changes when that
// message is given to MoveRows().
void BColumnListView::RowsDropped(BMessage* drop)
{
	int32 to = -1;
	if (fReorderMessage == nullptr || (IsSorted() && !fReorderWhenSorted) ||
	    drop->FindInt32("to", &to) != B_OK || to < 0 || to > CountRows())
		return;
	std::vector<int32> indexes;
	int64 id = 0;
	for (int32 i = 0; drop->FindInt64("row", i, &id) == B_OK; i++) {
		if (BRow* row = FindRowById(static_cast<uint64>(id)))
			indexes.push_back(IndexOf(row));
	}
	// The rows may come in any order or twice; the span test below needs them ascending and
	// unique.
	std::sort(indexes.begin(), indexes.end());
	indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
	// Rows side by side dropped within or next to themselves stay put.
	const bool together = !indexes.empty() && indexes.back() - indexes.front() + 1 ==
	                                              static_cast<int32>(indexes.size());
	// Rows 2, 3 and 4 span 4 - 2 + 1 = 3, which is their count, so a drop at 2 to 5 changes
	// nothing. Rows 2 and 4 span 3 but count 2, so a drop at 3 is reported, as it would bring them
	// together.
	if (indexes.empty() || (together && to >= indexes.front() && to <= indexes.back() + 1))
		return;
	BMessage reorder(*fReorderMessage);
	for (int32 index : indexes)
		reorder.AddInt32("index", index);
	reorder.AddInt32("to", to);
	Invoke(&reorder);
}

void BColumnListView::SetContextMenu(BPopUpMenu* menu)
{
	if (menu == fContextMenu)
		return;
	delete fContextMenu;
	fContextMenu = menu;
}

void BColumnListView::ShowContextMenu(BMessage* request)
{
	int64 id = 0;
	request->FindInt64("row", &id);
	BRow* row = FindRowById(static_cast<uint64>(id));
	if (fContextMenu == nullptr || row == nullptr)
		return;
	// A row outside the selection becomes the only selected one. A row inside it leaves the
	// selection alone, so the menu can act on several rows.
	if (!row->fSelected) {
		for (BRow* other : fRows)
			other->fSelected = other == row;
		PushSelection();
	}
	BPoint where;
	request->FindFloat("x", &where.x);
	request->FindFloat("y", &where.y);
	fContextMenu->PopUp(this, where);
}

void BColumnListView::Refresh()
{
	if (!LockLooper())
		return;
	PushRows();
	PushSelection();
	UnlockLooper();
}

// The first key that tells the rows apart decides, and later keys only break ties. With A
// ascending and B descending, rows equal in A whose B compares as -1 give 1, so a goes after b.
int BColumnListView::CompareRows(BRow* a, BRow* b) const
{
	for (const SortKey& key : fSortKeys) {
		int32 field = key.column->LogicalFieldNum();
		int result = key.column->CompareFields(a->GetField(field), b->GetField(field));
		if (result != 0)
			return key.ascending ? result : -result;
	}
	return 0;
}

void BColumnListView::Sort()
{
	if (fSortKeys.empty())
		return;
	// Stable, so rows equal under all keys keep the order they had.
	std::stable_sort(fRows.begin(), fRows.end(),
	                 [this](BRow* a, BRow* b) { return CompareRows(a, b) < 0; });
	PushRows();
	PushSelection();
}

int32 BColumnListView::SortedIndexFor(BRow* row) const
{
	// The upper bound puts the row behind its equals, so equal rows stay in the order they were
	// added.
	auto at = std::upper_bound(fRows.begin(), fRows.end(), row,
	                           [this](BRow* a, BRow* b) { return CompareRows(a, b) < 0; });
	return static_cast<int32>(at - fRows.begin());
}

BRow* BColumnListView::FindRowById(uint64 id) const
{
	for (BRow* row : fRows) {
		if (row->fId == id)
			return row;
	}
	return nullptr;
}

// The texts follow the order of fColumns, but each is read from the column's logical field:
// columns with logical fields 2 and 0 give the texts of field 2, then field 0.
display::ListRow BColumnListView::DisplayRow(const BRow* row) const
{
	display::ListRow shown{row->fId, row->Height(), {}};
	for (BColumn* column : fColumns)
		shown.texts.push_back(column->FieldText(row->GetField(column->LogicalFieldNum())));
	return shown;
}

void BColumnListView::PushColumns() const
{
	if (!HasWidget())
		return;
	std::vector<display::ListColumn> columns;
	for (BColumn* column : fColumns) {
		columns.push_back(display::ListColumn{column->Title(), column->Width(), column->MinWidth(),
		                                      column->MaxWidth(), column->Alignment(),
		                                      column->Truncation(), column->IsVisible()});
	}
	display::SetListColumns(WidgetToken(), columns);
}

void BColumnListView::PushRows() const
{
	if (!HasWidget())
		return;
	std::vector<display::ListRow> rows;
	rows.reserve(fRows.size());
	for (BRow* row : fRows)
		rows.push_back(DisplayRow(row));
	display::SetListRows(WidgetToken(), rows);
}

void BColumnListView::PushInsert(int32 index) const
{
	if (HasWidget())
		display::InsertListRow(WidgetToken(), index, DisplayRow(fRows[static_cast<size_t>(index)]));
}

// echoOf carries the serial of the widget's selection message that this push answers.
void BColumnListView::PushSelection(int64 echoOf) const
{
	if (!HasWidget())
		return;
	std::vector<uint64> ids;
	for (BRow* row : fRows) {
		if (row->fSelected)
			ids.push_back(row->fId);
	}
	display::SetListSelection(WidgetToken(), ids, echoOf);
}

void BColumnListView::PushSortIndicator() const
{
	if (!HasWidget())
		return;
	// -1 stands for no sorted column. Only the first key is shown, by its position in fColumns and
	// not by its logical field.
	int column = -1;
	bool ascending = true;
	if (fSortingEnabled && !fSortKeys.empty()) {
		auto at = std::find(fColumns.begin(), fColumns.end(), fSortKeys.front().column);
		column = static_cast<int>(at - fColumns.begin());
		ascending = fSortKeys.front().ascending;
	}
	display::SetListSortIndicator(WidgetToken(), column, ascending);
}

void BColumnListView::HeaderClicked(int32 columnIndex)
{
	BColumn* column = ColumnAt(columnIndex);
	if (column == nullptr || !fSortingEnabled)
		return;
	// The first click sorts by the column, the next reverses it.
	bool ascending = true;
	// Only a column that is the sole key is reversed. With several keys, a click drops them all
	// and starts again with this column, ascending.
	if (fSortKeys.size() == 1 && fSortKeys.front().column == column)
		ascending = !fSortKeys.front().ascending;
	SetSortColumn(column, false, ascending);
}

void BColumnListView::CreateWidget(uint64 parentToken)
{
	display::CreateColumnList(WidgetToken(), parentToken, Name(), InputMessenger(), fBorder,
	                          fShowHorizontalScrollbar,
	                          fSelectionMode == B_MULTIPLE_SELECTION_LIST);
	// A reorder message set before the widget existed could not turn dragging on then, so it is
	// done here.
	if (fReorderMessage != nullptr)
		display::SetListRowDragging(WidgetToken(), true);
}

void BColumnListView::PushState()
{
	BView::PushState();
	PushColumns();
	PushRows();
	PushSelection();
	PushSortIndicator();
}

void BColumnListView::InvokeRow(BMessage* message)
{
	int64 id = 0;
	BRow* row =
	    message->FindInt64("row", &id) == B_OK ? FindRowById(static_cast<uint64>(id)) : nullptr;
	if (row == nullptr || fInvocationMessage == nullptr) {
		Invoke();
		return;
	}
	// Add* appends, so adding to the stored message would leave the first row's index at position
	// 0 for every later invocation. The copy starts clean each time.
	BMessage invocation(*fInvocationMessage);
	invocation.AddInt32("index", IndexOf(row));
	Invoke(&invocation);
}

bool BColumnListView::HandleDisplayInput(BMessage* message)
{
	switch (message->what) {
	case kMsgDisplaySelection: {
		// The message lists the whole selection, so the old marks go first. Ids of rows no longer
		// in the list are skipped, and in single selection only the first id is read.
		for (BRow* row : fRows)
			row->fSelected = false;
		int64 id = 0;
		bool single = fSelectionMode == B_SINGLE_SELECTION_LIST;
		for (int32 i = 0; message->FindInt64("row", i, &id) == B_OK && !(single && i > 0); i++) {
			if (BRow* row = FindRowById(static_cast<uint64>(id)))
				row->fSelected = true;
		}
		// Shown back, so that a change the window made meanwhile does not
		// leave the widget showing another selection than the view has.
		int64 serial = -1;
		message->FindInt64("serial", &serial);
		PushSelection(serial);
		return true;
	}
	case kMsgDisplayInvoked:
		InvokeRow(message);
		return true;
	case kMsgDisplayContextMenu:
		ShowContextMenu(message);
		return true;
	case kMsgDisplayRowsDropped:
		RowsDropped(message);
		return true;
	case kMsgDisplayHeaderClicked: {
		// A message without the field leaves -1, for which ColumnAt() gives null, so the click has
		// no effect.
		int32 column = -1;
		message->FindInt32("column", &column);
		HeaderClicked(column);
		return true;
	}
	case kMsgDisplayColumnResized: {
		int32 column = -1;
		float width = 0;
		message->FindInt32("column", &column);
		message->FindFloat("width", &width);
		if (BColumn* target = ColumnAt(column))
			target->fWidth = width;
		return true;
	}
	default:
		return BView::HandleDisplayInput(message);
	}
}
