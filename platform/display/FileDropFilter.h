#ifndef KORVANE_PLATFORM_FILE_DROP_FILTER_H
#define KORVANE_PLATFORM_FILE_DROP_FILTER_H

#include <Messenger.h>

#include <QObject>

class QWidget;

// Takes files dragged onto a window widget (from its children too, unless
// they take the drag themselves) and posts their drop to the window as
// kMsgDisplayFilesDropped, naming the deepest view under the drop. Only
// local files count; a drag with none is refused.
class FileDropFilter : public QObject
{
public:
	FileDropFilter(QWidget* window, const BMessenger& messenger);

protected:
	bool eventFilter(QObject* watched, QEvent* event) override;

private:
	QWidget* fWindow;
	BMessenger fMessenger;
};

#endif
