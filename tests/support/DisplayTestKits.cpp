#include "DisplayTest.h"
#include "DisplayTestInternal.h"

#include "ColumnListWidget.h"
#include "FilePanelDialog.h"
#include "StatusBarWidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QUrl>
#include <QMimeData>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTest>

#include <algorithm>
#include <memory>

// The driver's reads and actions for the status bar, row menus, row and
// file drags and the file panel.
namespace displaytest
{

using namespace internal;

namespace
{

QMenu* ShownPopUp()
{
	for (QWidget* widget : QApplication::topLevelWidgets()) {
		auto* menu = qobject_cast<QMenu*>(widget);
		if (menu != nullptr && menu->isVisible() && menu->property("kitPopUp").toBool())
			return menu;
	}
	return nullptr;
}

std::string LabelText(QWidget* parent, const char* name)
{
	QLabel* label = parent->findChild<QLabel*>(QString::fromLatin1(name));
	return label != nullptr ? display::FromQString(label->text()) : std::string();
}

} // namespace

bool ReadStatusBar(const std::string& title, const std::string& barName, StatusBarShown* shown)
{
	return Read<bool>([&] {
		auto* bar = FindNamed<StatusBarWidget>(FindWindow(title), barName);
		QProgressBar* progress =
		    bar != nullptr ? bar->findChild<QProgressBar*>(QStringLiteral("_bar_")) : nullptr;
		if (progress == nullptr)
			return false;
		shown->label = LabelText(bar, "_label_");
		shown->text = LabelText(bar, "_text_");
		shown->trailingText = LabelText(bar, "_trailing_text_");
		shown->trailingLabel = LabelText(bar, "_trailing_label_");
		shown->filled = static_cast<double>(progress->value() - progress->minimum()) /
		                (progress->maximum() - progress->minimum());
		return true;
	});
}

bool ClickRowWithModifiers(const std::string& title, const std::string& listName, int row,
                           uint32 modifiers, int timeoutMs)
{
	return Retry(timeoutMs, [&] {
		QPoint place;
		ColumnListWidget* list = FindShownRow(title, listName, row, &place);
		if (list == nullptr)
			return false;
		QTest::mouseClick(list->viewport(), Qt::LeftButton, QtModifiers(modifiers), place);
		return true;
	});
}

bool RightClickRow(const std::string& title, const std::string& listName, int row, int timeoutMs)
{
	return Retry(timeoutMs, [&] {
		QPoint place;
		ColumnListWidget* list = FindShownRow(title, listName, row, &place);
		if (list == nullptr)
			return false;
		QWidget* viewport = list->viewport();
		QPoint global = viewport->mapToGlobal(place);
		QMouseEvent press(QEvent::MouseButtonPress, QPointF(place), QPointF(global),
		                  Qt::RightButton, Qt::RightButton, Qt::NoModifier);
		QApplication::sendEvent(viewport, &press);
		QContextMenuEvent request(QContextMenuEvent::Mouse, place, global);
		QApplication::sendEvent(viewport, &request);
		QMouseEvent release(QEvent::MouseButtonRelease, QPointF(place), QPointF(global),
		                    Qt::RightButton, Qt::NoButton, Qt::NoModifier);
		QApplication::sendEvent(viewport, &release);
		return true;
	});
}

namespace
{

// Sends what the window system sends as a drag passes over the point of
// target and drops there.
void DragAndDrop(QWidget* target, const QPoint& point, const QMimeData* data)
{
	QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
	                      Qt::NoModifier);
	QApplication::sendEvent(target, &enter);
	QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
	                    Qt::NoModifier);
	QApplication::sendEvent(target, &move);
	QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, data, Qt::NoButton,
	                Qt::NoModifier);
	QApplication::sendEvent(target, &drop);
}

} // namespace

bool DragSelectedRows(const std::string& title, const std::string& listName, int row,
                      bool lowerHalf, int timeoutMs)
{
	return Retry(timeoutMs, [&] {
		ColumnListWidget* list = FindList(title, listName);
		const int count = list != nullptr ? list->model()->rowCount() : 0;
		if (list == nullptr || row < 0 || row > count || count == 0)
			return false;
		QRect place = list->visualRect(list->model()->index(std::min(row, count - 1), 0));
		QPoint point(place.center().x(), lowerHalf ? place.bottom() - 2 : place.top() + 2);
		if (row == count)
			point.setY(place.bottom() + place.height());
		std::unique_ptr<QMimeData> data(list->SelectedRowsData());
		DragAndDrop(list->viewport(), point, data.get());
		return true;
	});
}

bool DropFiles(const std::string& title, const std::string& viewName,
               const std::vector<std::string>& paths, int timeoutMs)
{
	return Retry(timeoutMs, [&] {
		QWidget* window = FindWindow(title);
		QWidget* view = viewName.empty() ? window : FindView(window, viewName);
		if (view == nullptr)
			return false;
		QList<QUrl> urls;
		for (const std::string& path : paths) {
			QString name = QFile::decodeName(path.c_str());
			urls << (name.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(name) : QUrl(name));
		}
		QMimeData data;
		data.setUrls(urls);
		DragAndDrop(view, view->rect().center(), &data);
		return true;
	});
}

std::vector<std::string> PanelFileNames(const std::string& title)
{
	return Read<std::vector<std::string>>([&] {
		std::vector<std::string> names;
		auto* panel = dynamic_cast<FilePanelDialog*>(FindWindow(title));
		QListView* files =
		    panel != nullptr ? panel->findChild<QListView*>(QStringLiteral("listView")) : nullptr;
		if (files == nullptr)
			return names;
		QAbstractItemModel* model = files->model();
		for (int row = 0; row < model->rowCount(files->rootIndex()); row++)
			names.push_back(
			    display::FromQString(model->index(row, 0, files->rootIndex()).data().toString()));
		std::sort(names.begin(), names.end());
		return names;
	});
}

std::vector<std::string> PopUpMenuLabels()
{
	return Read<std::vector<std::string>>([] {
		QMenu* menu = ShownPopUp();
		return menu != nullptr ? ActionLabels(menu) : std::vector<std::string>();
	});
}

bool ChoosePopUpMenuItem(const std::string& itemLabel, int timeoutMs)
{
	return Retry(timeoutMs, [&] {
		QMenu* menu = ShownPopUp();
		if (menu == nullptr)
			return false;
		for (QAction* action : menu->actions()) {
			if (action->isSeparator() || Unescaped(action->text()) != display::ToQString(itemLabel))
				continue;
			QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
			                  menu->actionGeometry(action).center());
			return true;
		}
		return false;
	});
}

} // namespace displaytest
