#include "WindowTopView.h"

#include "Window.h"
#include "WindowDisplay.h"

WindowTopView::WindowTopView(BWindow* window)
    : BView(window->Bounds(), "_top_", B_FOLLOW_ALL_SIDES, 0), fOwner(window)
{
}

void WindowTopView::CreateWidget(uint64)
{
	display::CreateWindow(WidgetToken(), BMessenger(fOwner), fOwner->Title());
	fOwner->PushGeometry();
}

void WindowTopView::PushState()
{
	// The window sends its own geometry, title and visibility.
}
