#ifndef KORVANE_PLATFORM_COLUMN_LIST_WIDGET_H
#define KORVANE_PLATFORM_COLUMN_LIST_WIDGET_H

#include <Messenger.h>

#include <QStringList>
#include <QTreeView>

#include <cstdint>
#include <vector>

class QMimeData;
class QStandardItemModel;

// The widget of a BColumnListView: a flat tree view that shows the rows the
// view sends, in the view's order, with the view's selection. Qt never sorts
// it; a click on a column title, a selection, a double-click, Enter and a
// column resize are posted to the view, which decides.
class ColumnListWidget : public QTreeView
{
public:
	struct Column {
		QString title;
		int width;
		int minWidth;
		int maxWidth;
		Qt::Alignment alignment;
		// Qt::ElideNone when the column never truncates.
		Qt::TextElideMode elide;
		bool visible;
	};
	struct Row {
		uint64_t id;
		int height; // pixels
		QStringList texts;
	};

	ColumnListWidget(QWidget* parent, const BMessenger& view, int border, bool horizontalScrollBar);

	void SetColumns(const std::vector<Column>& columns);
	void SetRows(const std::vector<Row>& rows);
	void InsertRow(int index, const Row& row);
	// echoOf: as display::SetListSelection has it.
	void SetSelection(const std::vector<uint64_t>& ids, int64_t echoOf = -1);
	void SetSortIndicator(int column, bool ascending);
	void SetMultipleSelection(bool multiple);
	void SetRowDragging(bool enabled);

	// What a drag of the selected rows carries; only this list takes it.
	QMimeData* SelectedRowsData() const;
	// The position before which a drop at point (in the viewport) puts
	// rows: before the row under it when in its upper half, else after.
	int DropIndex(const QPoint& point) const;

	uint64_t RowId(int row) const;
	const std::vector<Column>& Columns() const { return fColumns; }

protected:
	void keyPressEvent(QKeyEvent* event) override;
	void contextMenuEvent(QContextMenuEvent* event) override;
	void startDrag(Qt::DropActions supportedActions) override;
	void dragEnterEvent(QDragEnterEvent* event) override;
	void dragMoveEvent(QDragMoveEvent* event) override;
	void dragLeaveEvent(QDragLeaveEvent* event) override;
	void dropEvent(QDropEvent* event) override;
	void paintEvent(QPaintEvent* event) override;

private:
	// Whether a row inserted at index would show, or move rows that show.
	bool ShowsPosition(int index);
	void ReportSelection();
	// The ids a drag of this list's rows carries, or none for other data.
	std::vector<uint64_t> DraggedRows(const QMimeData* dragged) const;
	void ColumnResized(int column, int width);

	BMessenger fView;
	QStandardItemModel* fModel;
	std::vector<Column> fColumns;
	// Set while the view's own changes are applied: they are no user input.
	bool fApplying = false;
	// Counts the user's selections; each report carries its count.
	int64_t fSelectionSerial = 0;
	// Where dragged rows would land, drawn as a line; -1 for no drag.
	int fDropIndex = -1;
};

#endif
