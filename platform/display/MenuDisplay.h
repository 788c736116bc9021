#ifndef KORVANE_PLATFORM_MENU_DISPLAY_H
#define KORVANE_PLATFORM_MENU_DISPLAY_H

#include "Display.h"

#include <Messenger.h>
#include <Point.h>

#include <string>
#include <vector>

// The display side of menus: the menu bar is a bar widget, each menu a
// menu widget and each item an action, all registered under their tokens.
// A chosen item is posted to the menu bar view as kMsgDisplayInvoked with
// the item's token.
namespace display
{

// One item as the menu shows it, and, for a submenu, its items.
struct MenuItemSpec {
	Token token = 0;
	std::string label;
	bool marked = false;
	bool enabled = true;
	// Used with the command key (Ctrl) and the modifiers; 0 for none.
	char shortcut = 0;
	uint32 modifiers = 0;
	// The submenu's widget, 0 for a plain item.
	Token submenu = 0;
	std::vector<MenuItemSpec> children;
};

void CreateMenuBar(Token token, Token parent, const char* name);
// Creates the widgets of item (and of its submenu, with all its items) in
// the menu widget of menu, at index.
void AddMenuItem(const MenuItemSpec& item, Token menu, int32 index, const BMessenger& bar);
// Shows the item's label, mark, enabling and shortcut anew (not its
// children).
void SetMenuItemState(const MenuItemSpec& item);
// Destroys the item's widgets, with its submenu.
void RemoveMenuItem(const MenuItemSpec& item);

// Pops up a menu of items over the widget of view, its top left corner at
// where (in the view's coordinates), and returns at once. A chosen item is
// posted to menu as kMsgDisplayInvoked with its token; the menu widget is
// gone once it closes.
void ShowPopUpMenu(Token view, BPoint where, const std::vector<MenuItemSpec>& items,
                   const BMessenger& menu);

} // namespace display

#endif
