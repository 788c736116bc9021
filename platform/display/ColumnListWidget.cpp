#include "ColumnListWidget.h"

#include "DisplayMessages.h"
#include "InterfaceDefs.h"
#include "KeyFilter.h"

#include <Message.h>

#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include <algorithm>

namespace
{

constexpr int kIdRole = Qt::UserRole + 1;
// Dragged rows: the list's address, then the rows' ids, in text.
const QString kRowsFormat = QStringLiteral("application/x-korvane-list-rows");

// Cuts each column's texts as that column says.
class ColumnDelegate : public QStyledItemDelegate
{
public:
	ColumnDelegate(ColumnListWidget* list) : QStyledItemDelegate(list), fList(list) {}

protected:
	void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
	{
		QStyledItemDelegate::initStyleOption(option, index);
		const auto& columns = fList->Columns();
		if (index.column() >= 0 && index.column() < static_cast<int>(columns.size()))
			option->textElideMode = columns[static_cast<size_t>(index.column())].elide;
	}

private:
	ColumnListWidget* fList;
};

} // namespace

ColumnListWidget::ColumnListWidget(QWidget* parent, const BMessenger& view, int border,
                                   bool horizontalScrollBar)
    : QTreeView(parent), fView(view), fModel(new QStandardItemModel(this))
{
	setModel(fModel);
	// Keys go to the view's KeyDown too; the tree view still takes them.
	installEventFilter(new KeyFilter(view, false, this));
	setItemDelegate(new ColumnDelegate(this));
	setRootIsDecorated(false);
	setItemsExpandable(false);
	setUniformRowHeights(true);
	setAllColumnsShowFocus(true);
	setSortingEnabled(false);
	setEditTriggers(QAbstractItemView::NoEditTriggers);
	setSelectionBehavior(QAbstractItemView::SelectRows);
	setSelectionMode(QAbstractItemView::ExtendedSelection);
	// Shown only while the columns are wider than the list.
	setHorizontalScrollBarPolicy(horizontalScrollBar ? Qt::ScrollBarAsNeeded
	                                                 : Qt::ScrollBarAlwaysOff);
	switch (border) {
	case B_PLAIN_BORDER:
		setFrameStyle(QFrame::Box | QFrame::Plain);
		break;
	case B_FANCY_BORDER:
		setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
		break;
	default:
		setFrameStyle(QFrame::NoFrame);
		break;
	}
	header()->setStretchLastSection(false);
	header()->setSectionsClickable(true);
	header()->setSectionsMovable(false);
	header()->setMinimumSectionSize(1);
	header()->setSortIndicatorShown(false);

	connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
		BMessage clicked(kMsgDisplayHeaderClicked);
		clicked.AddInt32("column", column);
		fView.SendMessage(&clicked, nullptr, 0);
	});
	connect(header(), &QHeaderView::sectionResized, this,
	        [this](int column, int, int width) { ColumnResized(column, width); });
	connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
	        [this] { ReportSelection(); });
	connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
		BMessage invoked(kMsgDisplayInvoked);
		invoked.AddInt64("row", static_cast<int64>(RowId(index.row())));
		fView.SendMessage(&invoked, nullptr, 0);
	});
}

void ColumnListWidget::SetColumns(const std::vector<Column>& columns)
{
	fApplying = true;
	fColumns = columns;
	QStringList titles;
	for (const Column& column : columns)
		titles << column.title;
	fModel->setColumnCount(static_cast<int>(columns.size()));
	fModel->setHorizontalHeaderLabels(titles);
	for (size_t i = 0; i < columns.size(); i++) {
		int column = static_cast<int>(i);
		header()->resizeSection(column, columns[i].width);
		header()->setSectionHidden(column, !columns[i].visible);
		fModel->setHeaderData(column, Qt::Horizontal,
		                      QVariant::fromValue(columns[i].alignment | Qt::AlignVCenter),
		                      Qt::TextAlignmentRole);
	}
	fApplying = false;
}

void ColumnListWidget::SetRows(const std::vector<Row>& rows)
{
	fApplying = true;
	fModel->removeRows(0, fModel->rowCount());
	for (size_t i = 0; i < rows.size(); i++)
		InsertRow(static_cast<int>(i), rows[i]);
	fApplying = false;
}

void ColumnListWidget::InsertRow(int index, const Row& row)
{
	index = std::clamp(index, 0, fModel->rowCount());
	const bool shown = ShowsPosition(index);
	bool applying = fApplying;
	fApplying = true;
	QList<QStandardItem*> items;
	for (size_t i = 0; i < fColumns.size(); i++) {
		QString text = static_cast<qsizetype>(i) < row.texts.size()
		                   ? row.texts[static_cast<qsizetype>(i)]
		                   : QString();
		// Display text of a standard item is plain text.
		QStandardItem* item = new QStandardItem(text);
		item->setEditable(false);
		item->setTextAlignment(fColumns[i].alignment | Qt::AlignVCenter);
		item->setData(QVariant::fromValue<qulonglong>(row.id), kIdRole);
		item->setSizeHint(QSize(-1, row.height));
		items << item;
	}
	fModel->insertRow(index, items);
	if (!shown) {
		// Nothing shown moves: lay the rows out now and drop the repaint of
		// every visible row that the layout asks for. Only the scroll bar
		// changes.
		viewport()->setAttribute(Qt::WA_UpdatesDisabled, true);
		executeDelayedItemsLayout();
		viewport()->setAttribute(Qt::WA_UpdatesDisabled, false);
	}
	fApplying = applying;
}

bool ColumnListWidget::ShowsPosition(int index)
{
	const int count = fModel->rowCount();
	int top = 0;
	if (index < count)
		top = visualRect(fModel->index(index, 0)).top();
	else if (count > 0)
		top = visualRect(fModel->index(count - 1, 0)).bottom() + 1;
	return top < viewport()->height();
}

void ColumnListWidget::SetSelection(const std::vector<uint64_t>& ids, int64_t echoOf)
{
	if (echoOf >= 0 && echoOf < fSelectionSerial)
		return;
	fApplying = true;
	QItemSelection selection;
	for (int row = 0; row < fModel->rowCount(); row++) {
		if (std::find(ids.begin(), ids.end(), RowId(row)) != ids.end())
			selection.select(fModel->index(row, 0),
			                 fModel->index(row, std::max(0, fModel->columnCount() - 1)));
	}
	selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
	fApplying = false;
}

void ColumnListWidget::SetSortIndicator(int column, bool ascending)
{
	fApplying = true;
	header()->setSortIndicatorShown(column >= 0);
	if (column >= 0)
		header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
	fApplying = false;
}

void ColumnListWidget::SetMultipleSelection(bool multiple)
{
	setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
	                          : QAbstractItemView::SingleSelection);
}

uint64_t ColumnListWidget::RowId(int row) const
{
	QStandardItem* item = fModel->item(row, 0);
	return item != nullptr ? item->data(kIdRole).toULongLong() : 0;
}

void ColumnListWidget::keyPressEvent(QKeyEvent* event)
{
	if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
		// The row shown selected is the one invoked, even when the window
		// moves its selection before it takes the key.
		BMessage invoked(kMsgDisplayInvoked);
		const QModelIndexList selected = selectionModel()->selectedRows();
		if (!selected.isEmpty())
			invoked.AddInt64("row", static_cast<int64>(RowId(selected.first().row())));
		fView.SendMessage(&invoked, nullptr, 0);
		event->accept();
		return;
	}
	QTreeView::keyPressEvent(event);
}

void ColumnListWidget::contextMenuEvent(QContextMenuEvent* event)
{
	// Over a row only; the right press has selected it already.
	QModelIndex index = indexAt(event->pos());
	if (!index.isValid()) {
		event->ignore();
		return;
	}
	QPoint where = viewport()->mapTo(this, event->pos());
	BMessage request(kMsgDisplayContextMenu);
	request.AddInt64("row", static_cast<int64>(RowId(index.row())));
	request.AddFloat("x", static_cast<float>(where.x()));
	request.AddFloat("y", static_cast<float>(where.y()));
	fView.SendMessage(&request, nullptr, 0);
	event->accept();
}

void ColumnListWidget::SetRowDragging(bool enabled)
{
	setDragEnabled(enabled);
	setAcceptDrops(enabled);
	viewport()->setAcceptDrops(enabled);
	setDragDropMode(enabled ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
}

QMimeData* ColumnListWidget::SelectedRowsData() const
{
	QStringList words{QString::number(reinterpret_cast<quintptr>(this))};
	for (int row = 0; row < fModel->rowCount(); row++) {
		if (selectionModel()->isRowSelected(row, QModelIndex()))
			words << QString::number(RowId(row));
	}
	auto* rows = new QMimeData;
	rows->setData(kRowsFormat, words.join(QLatin1Char(' ')).toLatin1());
	return rows;
}

std::vector<uint64_t> ColumnListWidget::DraggedRows(const QMimeData* dragged) const
{
	std::vector<uint64_t> ids;
	if (dragged == nullptr || !dragged->hasFormat(kRowsFormat))
		return ids;
	const QStringList words =
	    QString::fromLatin1(dragged->data(kRowsFormat)).split(QLatin1Char(' '));
	if (words.isEmpty() || words.first() != QString::number(reinterpret_cast<quintptr>(this)))
		return ids;
	for (qsizetype i = 1; i < words.size(); i++)
		ids.push_back(words[i].toULongLong());
	return ids;
}

int ColumnListWidget::DropIndex(const QPoint& point) const
{
	QModelIndex index = indexAt(point);
	if (!index.isValid())
		return point.y() < 0 ? 0 : fModel->rowCount();
	QRect place = visualRect(index);
	return point.y() < place.center().y() ? index.row() : index.row() + 1;
}

void ColumnListWidget::startDrag(Qt::DropActions)
{
	// The drag only tells the view; Qt neither moves nor removes a row.
	QDrag* drag = new QDrag(this);
	drag->setMimeData(SelectedRowsData());
	drag->exec(Qt::MoveAction);
}

void ColumnListWidget::dragEnterEvent(QDragEnterEvent* event)
{
	// Anything else goes on to the window: files are dropped there.
	if (DraggedRows(event->mimeData()).empty()) {
		event->ignore();
		return;
	}
	event->setDropAction(Qt::MoveAction);
	event->accept();
}

void ColumnListWidget::dragMoveEvent(QDragMoveEvent* event)
{
	if (DraggedRows(event->mimeData()).empty()) {
		event->ignore();
		return;
	}
	fDropIndex = DropIndex(event->position().toPoint());
	viewport()->update();
	event->setDropAction(Qt::MoveAction);
	event->accept();
}

void ColumnListWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
	fDropIndex = -1;
	viewport()->update();
	event->accept();
}

void ColumnListWidget::dropEvent(QDropEvent* event)
{
	std::vector<uint64_t> ids = DraggedRows(event->mimeData());
	fDropIndex = -1;
	viewport()->update();
	if (ids.empty()) {
		event->ignore();
		return;
	}
	BMessage dropped(kMsgDisplayRowsDropped);
	for (uint64_t id : ids)
		dropped.AddInt64("row", static_cast<int64>(id));
	dropped.AddInt32("to", DropIndex(event->position().toPoint()));
	fView.SendMessage(&dropped, nullptr, 0);
	event->setDropAction(Qt::MoveAction);
	event->accept();
}

void ColumnListWidget::paintEvent(QPaintEvent* event)
{
	QTreeView::paintEvent(event);
	if (fDropIndex < 0)
		return;
	const int count = fModel->rowCount();
	int y = 0;
	if (fDropIndex < count)
		y = visualRect(fModel->index(fDropIndex, 0)).top();
	else if (count > 0)
		y = visualRect(fModel->index(count - 1, 0)).bottom();
	QPainter painter(viewport());
	painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
	painter.drawLine(0, y, viewport()->width(), y);
}

void ColumnListWidget::ReportSelection()
{
	if (fApplying)
		return;
	BMessage selection(kMsgDisplaySelection);
	selection.AddInt64("serial", ++fSelectionSerial);
	for (const QModelIndex& index : selectionModel()->selectedRows())
		selection.AddInt64("row", static_cast<int64>(RowId(index.row())));
	fView.SendMessage(&selection, nullptr, 0);
}

void ColumnListWidget::ColumnResized(int column, int width)
{
	if (fApplying || column < 0 || column >= static_cast<int>(fColumns.size()))
		return;
	const Column& limits = fColumns[static_cast<size_t>(column)];
	int clamped = std::max(width, limits.minWidth);
	if (limits.maxWidth >= limits.minWidth)
		clamped = std::min(clamped, limits.maxWidth);
	if (clamped != width) {
		header()->resizeSection(column, clamped);
		return;
	}
	fColumns[static_cast<size_t>(column)].width = width;
	BMessage resized(kMsgDisplayColumnResized);
	resized.AddInt32("column", column);
	resized.AddFloat("width", static_cast<float>(width));
	fView.SendMessage(&resized, nullptr, 0);
}
