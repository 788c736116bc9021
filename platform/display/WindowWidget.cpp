#include "WindowWidget.h"

#include "DisplayInternal.h"
#include "InterfaceDefs.h"
#include "QtConversions.h"

#include <AppDefs.h>
#include <Message.h>

#include <QCloseEvent>

WindowWidget::WindowWidget(const BMessenger& window) : QWidget(nullptr), fWindow(window)
{
	setAttribute(Qt::WA_DeleteOnClose, false);
	setAutoFillBackground(true);
	setProperty("kitSerial", QVariant::fromValue<qlonglong>(display::NextWindowSerial()));
}

void WindowWidget::SetFrame(const BRect& frame, bool fixedSize)
{
	QRect geometry = display::ToQRect(frame);
	if (fixedSize)
		setFixedSize(geometry.size());
	setGeometry(geometry);
}

void WindowWidget::CloseForGood()
{
	fClosing = true;
	close();
}

void WindowWidget::SetKitTitle(const QString& title)
{
	fKitTitle = title;
	setWindowTitle(display::PlainTitle(display::FromQString(title)));
}

void WindowWidget::closeEvent(QCloseEvent* event)
{
	if (fClosing) {
		event->accept();
		return;
	}
	// The window decides; it closes the widget when it quits.
	event->ignore();
	fWindow.SendMessage(B_QUIT_REQUESTED);
}

void WindowWidget::moveEvent(QMoveEvent* event)
{
	QWidget::moveEvent(event);
	if (fClosing || !isVisible())
		return;
	BMessage report(B_WINDOW_MOVED);
	report.AddFloat("x", static_cast<float>(geometry().x()));
	report.AddFloat("y", static_cast<float>(geometry().y()));
	report.AddInt64("_serial", fSerial);
	fWindow.SendMessage(&report, nullptr, 0);
}

void WindowWidget::resizeEvent(QResizeEvent* event)
{
	QWidget::resizeEvent(event);
	if (fClosing || !isVisible())
		return;
	BMessage report(B_WINDOW_RESIZED);
	report.AddFloat("width", static_cast<float>(width() - 1));
	report.AddFloat("height", static_cast<float>(height() - 1));
	report.AddInt64("_serial", fSerial);
	fWindow.SendMessage(&report, nullptr, 0);
}

void WindowWidget::changeEvent(QEvent* event)
{
	QWidget::changeEvent(event);
	if (fClosing)
		return;
	if (event->type() == QEvent::WindowStateChange) {
		BMessage report(B_MINIMIZE);
		report.AddBool("minimize", isMinimized());
		report.AddInt64("_serial", fSerial);
		fWindow.SendMessage(&report, nullptr, 0);
	} else if (event->type() == QEvent::ActivationChange) {
		BMessage report(B_WINDOW_ACTIVATED);
		report.AddBool("active", isActiveWindow());
		fWindow.SendMessage(&report, nullptr, 0);
	}
}
