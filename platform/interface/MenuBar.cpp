#include "MenuBar.h"

#include "MenuDisplay.h"
#include "Window.h"

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout, bool)
    : BMenu(name, layout)
{
	// The bar keeps the frame it is given; its widget draws its items to
	// fit that height.
	MoveTo(frame.left, frame.top);
	ResizeTo(frame.Width(), frame.Height());
	SetResizingMode(resizingMode);
}

BMenuBar::~BMenuBar() {}

void BMenuBar::AttachedToWindow()
{
	if (Window()->KeyMenuBar() == nullptr)
		Window()->SetKeyMenuBar(this);
}

void BMenuBar::CreateWidget(uint64 parentToken)
{
	display::CreateMenuBar(WidgetToken(), parentToken, Name());
	BuildItems();
}
