/*
 * Answers a Qt file drag over one window and turns its drop into a single kMsgDisplayFilesDropped
 * message. While the drag moves, the filter only tells Qt whether local files are in it. At the
 * drop it collects the paths anew, finds the token of the view under the pointer and sends both
 * through the messenger.
 */
#include "FileDropFilter.h"

#include "DisplayInternal.h"
#include "DisplayMessages.h"

#include <Message.h>

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <string>
#include <vector>

namespace
{

// The paths of the local files a drag carries, as the file system names
// them.
std::vector<std::string> LocalFiles(const QMimeData* data)
{
	std::vector<std::string> paths;
	if (data == nullptr || !data->hasUrls())
		return paths;
	for (const QUrl& url : data->urls()) {
		if (url.isLocalFile())
			paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
	}
	return paths;
}

} // namespace

FileDropFilter::FileDropFilter(QWidget* window, const BMessenger& messenger)
    : QObject(window), fWindow(window), fMessenger(messenger)
{
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event)
{
	if (watched != fWindow)
		return false;
	switch (event->type()) {
	case QEvent::DragEnter:
	case QEvent::DragMove: {
		// QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
		auto* drag = static_cast<QDragMoveEvent*>(event);
		if (LocalFiles(drag->mimeData()).empty()) {
			drag->ignore();
		} else {
			// Copy is forced because after a move the drag's source may delete its files.
			drag->setDropAction(Qt::CopyAction);
			drag->accept();
		}
		return true;
	}
	case QEvent::Drop: {
		auto* drop = static_cast<QDropEvent*>(event);
		std::vector<std::string> paths = LocalFiles(drop->mimeData());
		if (paths.empty()) {
			drop->ignore();
			return true;
		}
		// The deepest view under the drop: the nearest registered widget.
		QWidget* under = fWindow->childAt(drop->position().toPoint());
		display::Token view = 0;
		// Climbs from the innermost child until FindToken gives a token. On bare window area
		// childAt returns null, the loop is skipped and the window's own token is sent.
		for (QWidget* widget = under; widget != nullptr && view == 0;
		     widget = widget->parentWidget())
			view = display::FindToken(widget);
		BMessage dropped(kMsgDisplayFilesDropped);
		dropped.AddInt64("view",
		                 static_cast<int64>(view != 0 ? view : display::FindToken(fWindow)));
		for (const std::string& path : paths)
			dropped.AddString("refs", path.c_str());
		fMessenger.SendMessage(&dropped, nullptr, 0);
		drop->setDropAction(Qt::CopyAction);
		drop->accept();
		return true;
	}
	default:
		return false;
	}
}
