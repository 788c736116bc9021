/*
 * Shows a menu over a view by joining the view's window as a handler and sending the display a
 * snapshot of the items.
 */
#include "PopUpMenu.h"

#include "MenuDisplay.h"
#include "MenuItem.h"
#include "Window.h"

BPopUpMenu::BPopUpMenu(const char* name) : BMenu(name) {}

BPopUpMenu::~BPopUpMenu() {}

void BPopUpMenu::PopUp(BView* view, BPoint where)
{
	BWindow* window = view != nullptr ? view->Window() : nullptr;
	if (window == nullptr || !view->HasWidget())
		return;
	// The choice comes back to this menu through the window's queue.
	if (Looper() != window) {
		// A handler belongs to one looper at a time, so it leaves the old window before joining
		// the new one.
		if (Looper() != nullptr)
			Looper()->RemoveHandler(this);
		window->AddHandler(this);
	}
	// Built anew for each showing, as changes to a pop-up's items are not pushed: IsLive needs a
	// menu bar at the root.
	std::vector<display::MenuItemSpec> items;
	for (int32 i = 0; i < CountItems(); i++)
		items.push_back(ItemAt(i)->DisplaySpec(true));
	display::ShowPopUpMenu(view->WidgetToken(), where, items, BMessenger(this));
}

BWindow* BPopUpMenu::MenuWindow() const
{
	return dynamic_cast<BWindow*>(Looper());
}
