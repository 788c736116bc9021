#include "WindowTopView.h"

#include "DisplayInternal.h"
#include "QtConversions.h"
#include "Window.h"
#include "WindowWidget.h"

WindowTopView::WindowTopView(BWindow* window)
    : BView(window->Bounds(), "_top_", B_FOLLOW_ALL_SIDES, 0), fOwner(window)
{
}

void WindowTopView::CreateWidget(uint64)
{
	display::Token token = WidgetToken();
	BMessenger messenger(fOwner);
	QString title = display::ToQString(fOwner->Title());
	display::Post([token, messenger, title] {
		WindowWidget* widget = new WindowWidget(messenger);
		widget->setObjectName(QStringLiteral("_top_"));
		widget->SetKitTitle(title);
		display::Register(token, widget);
	});
	fOwner->PushGeometry();
}

void WindowTopView::PushState()
{
	// The window sends its own geometry, title and visibility.
}
