#include "WindowDisplay.h"

#include "DisplayInternal.h"
#include "FileDropFilter.h"
#include "QtConversions.h"
#include "WindowWidget.h"

namespace display
{

void CreateWindow(Token token, const BMessenger& window, const std::string& title)
{
	QString text = ToQString(title);
	Post([token, window, text] {
		WindowWidget* widget = new WindowWidget(window);
		widget->setObjectName(QStringLiteral("_top_"));
		widget->SetKitTitle(text);
		widget->setAcceptDrops(true);
		widget->installEventFilter(new FileDropFilter(widget, window));
		Register(token, widget);
	});
}

void SetWindowTitle(Token token, const std::string& title)
{
	QString text = ToQString(title);
	PostTo<WindowWidget>(token, [text](WindowWidget* widget) { widget->SetKitTitle(text); });
}

void SetWindowFrame(Token token, const BRect& frame, int64 serial, bool fixedSize)
{
	PostTo<WindowWidget>(token, [frame, serial, fixedSize](WindowWidget* widget) {
		widget->SetSerial(serial);
		widget->SetFrame(frame, fixedSize);
	});
}

void SetWindowVisibility(Token token, bool hidden, bool minimized, int64 serial)
{
	PostTo<WindowWidget>(token, [hidden, minimized, serial](WindowWidget* widget) {
		widget->SetSerial(serial);
		if (hidden) {
			widget->hide();
			return;
		}
		if (minimized)
			widget->showMinimized();
		else if (widget->isMinimized() || !widget->isVisible())
			widget->showNormal();
	});
}

void ActivateWindow(Token token)
{
	PostTo<QWidget>(token, [](QWidget* widget) {
		widget->raise();
		widget->activateWindow();
	});
}

void CloseWindow(Token token)
{
	Post([token] {
		if (WindowWidget* widget = FindAs<WindowWidget>(token))
			widget->CloseForGood();
		Destroy(token);
	});
}

} // namespace display
