#ifndef KORVANE_PLATFORM_POP_UP_MENU_H
#define KORVANE_PLATFORM_POP_UP_MENU_H

#include <Menu.h>

// A menu that pops up over a view, as a context menu, rather than from a
// menu bar. A chosen item is invoked as menu bar items are: its message
// goes to its target, or without one to the window the menu was shown in.
class BPopUpMenu : public BMenu
{
public:
	explicit BPopUpMenu(const char* name);
	virtual ~BPopUpMenu();

	// Shows the menu with its top left corner at where, in view's
	// coordinates, and returns at once. Use with view's window locked; the
	// menu stays that window's until it is shown in another.
	void PopUp(BView* view, BPoint where);

	BWindow* MenuWindow() const override;
};

#endif
