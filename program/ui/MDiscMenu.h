#ifndef KORVANE_M_DISC_MENU_H
#define KORVANE_M_DISC_MENU_H

#include <SupportDefs.h>

class BMenu;

// The items of the "Disc" menu, which the main window's menu bar and the
// listing's context menu share: their messages are the M_DISC_ codes.
class MDiscMenu
{
public:
	static void AddItems(BMenu* menu);
	// Whether code is one of the items' messages.
	static bool Holds(uint32 code);
};

#endif
