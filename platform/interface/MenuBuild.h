#ifndef KORVANE_PLATFORM_MENU_BUILD_H
#define KORVANE_PLATFORM_MENU_BUILD_H

#include <Messenger.h>
#include <SupportDefs.h>

class BMenu;
class BMenuItem;

// The display side of menus: each menu is a QMenu (the menu bar a
// QMenuBar), each item a QAction, both registered under their tokens. A
// chosen item is reported to the menu bar view as kMsgDisplayInvoked with
// the item's token.
namespace menubuild
{

// Creates the widgets of item (and of its submenu, with all its items)
// in the menu widget of menuToken, at index.
void PostItem(const BMenuItem& item, uint64 menuToken, int32 index, const BMessenger& bar);
void PostItemState(const BMenuItem& item);
void PostRemoveItem(const BMenuItem& item);

} // namespace menubuild

#endif
