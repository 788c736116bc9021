/*
 * Carries a column list's state from the view to its Qt widget. The public functions first turn
 * their arguments into Qt or widget types, then queue a lambda that holds copies, so the caller's
 * vectors and strings may go away before the display runs it. CreateColumnList registers the
 * widget under the token by which the other calls address it, so it has to come first. No call
 * returns a result to the caller.
 */
#include "ColumnListDisplay.h"

#include "ColumnListWidget.h"
#include "DisplayInternal.h"
#include "QtConversions.h"

#include <cmath>

namespace display
{
namespace
{

Qt::Alignment ToQtAlignment(alignment align)
{
	switch (align) {
	case B_ALIGN_RIGHT:
		return Qt::AlignRight;
	case B_ALIGN_CENTER:
		return Qt::AlignHCenter;
	default:
		return Qt::AlignLeft;
	}
}

Qt::TextElideMode ToElide(int32 truncation)
{
	switch (truncation) {
	case B_TRUNCATE_END:
		return Qt::ElideRight;
	case B_TRUNCATE_BEGINNING:
		return Qt::ElideLeft;
	case B_TRUNCATE_MIDDLE:
	// Qt has no smart elision, so this mode is shown like the middle one.
	case B_TRUNCATE_SMART:
		return Qt::ElideMiddle;
	// The -1 of a column that never truncates ends here, as does a mode not listed above.
	default:
		return Qt::ElideNone;
	}
}

int Pixels(float width)
{
	// Rounds to the nearest pixel, halves away from zero: 16.5 gives 17 and 80.4 gives 80.
	return static_cast<int>(std::lround(width));
}

// Used for whole lists and single inserts alike, so a row looks the same whichever way it arrives;
// the texts keep their order.
ColumnListWidget::Row ToWidgetRow(const ListRow& row)
{
	ColumnListWidget::Row shown{row.id, Pixels(row.height), {}};
	for (const std::string& text : row.texts)
		shown.texts << ToQString(text);
	return shown;
}

} // namespace

void CreateColumnList(Token token, Token parent, const char* name, const BMessenger& input,
                      border_style border, bool horizontalScrollBar, bool multipleSelection)
{
	// The name becomes a QString before queueing, as the caller's pointer may no longer be valid
	// when the lambda runs.
	QString objectName = ObjectName(name);
	int frame = static_cast<int>(border);
	Post([token, parent, objectName, input, frame, horizontalScrollBar, multipleSelection] {
		// The parent is looked up when the lambda runs, not when it is queued, so a parent
		// registered in the meantime is found.
		auto* list =
		    new ColumnListWidget(FindAs<QWidget>(parent), input, frame, horizontalScrollBar);
		list->setObjectName(objectName);
		list->SetMultipleSelection(multipleSelection);
		Register(token, list);
	});
}

void SetListColumns(Token token, const std::vector<ListColumn>& columns)
{
	std::vector<ColumnListWidget::Column> shown;
	for (const ListColumn& column : columns) {
		shown.push_back(ColumnListWidget::Column{ToQString(column.title), Pixels(column.width),
		                                         Pixels(column.minWidth), Pixels(column.maxWidth),
		                                         ToQtAlignment(column.align),
		                                         ToElide(column.truncation), column.visible});
	}
	PostTo<ColumnListWidget>(token, [shown](ColumnListWidget* list) { list->SetColumns(shown); });
}

void SetListRows(Token token, const std::vector<ListRow>& rows)
{
	std::vector<ColumnListWidget::Row> shown;
	shown.reserve(rows.size());
	for (const ListRow& row : rows)
		shown.push_back(ToWidgetRow(row));
	PostTo<ColumnListWidget>(token, [shown](ColumnListWidget* list) { list->SetRows(shown); });
}

void InsertListRow(Token token, int32 index, const ListRow& row)
{
	ColumnListWidget::Row shown = ToWidgetRow(row);
	// Sends one row instead of the whole list as SetListRows does. The index counts in the rows
	// the widget has when the lambda runs, so callers must queue inserts in the order the view
	// made them.
	PostTo<ColumnListWidget>(
	    token, [index, shown](ColumnListWidget* list) { list->InsertRow(index, shown); });
}

void SetListSelection(Token token, const std::vector<uint64>& ids, int64 echoOf)
{
	// Copied element by element because uint64 and uint64_t may be distinct types, and vectors of
	// distinct types do not convert.
	std::vector<uint64_t> selected(ids.begin(), ids.end());
	PostTo<ColumnListWidget>(token, [selected, echoOf](ColumnListWidget* list) {
		list->SetSelection(selected, echoOf);
	});
}

void SetListMultipleSelection(Token token, bool multiple)
{
	PostTo<ColumnListWidget>(
	    token, [multiple](ColumnListWidget* list) { list->SetMultipleSelection(multiple); });
}

void SetListRowDragging(Token token, bool enabled)
{
	PostTo<ColumnListWidget>(token,
	                         [enabled](ColumnListWidget* list) { list->SetRowDragging(enabled); });
}

void SetListSortIndicator(Token token, int32 column, bool ascending)
{
	PostTo<ColumnListWidget>(token, [column, ascending](ColumnListWidget* list) {
		list->SetSortIndicator(column, ascending);
	});
}

} // namespace display
