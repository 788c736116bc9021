/*
 * Holds one menu entry's label, message, shortcut and state, and reports changes to the display
 * while its menu is live. Setters store the value first and then push a full snapshot, so the
 * fields remain the source and an item outside a live menu just keeps them. The item owns its
 * message and its submenu.
 */
#include "MenuItem.h"

#include "Invocation.h"
#include "Menu.h"
#include "MenuDisplay.h"
#include "Window.h"

#include <Looper.h>
#include <Message.h>

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : fLabel(label != nullptr ? label : ""), fMessage(message), fShortcut(shortcut),
      fModifiers(modifiers), fToken(display::NewToken())
{
}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
    : fLabel(submenu != nullptr && submenu->Name() != nullptr ? submenu->Name() : ""),
      fMessage(message), fSubmenu(submenu), fToken(display::NewToken())
{
	// The back link lets the submenu climb to its root, and marks it as taken for BMenu::AddItem.
	if (submenu != nullptr)
		submenu->fSuperitem = this;
}

BMenuItem::~BMenuItem()
{
	// Leaving the menu comes first, because RemoveItem may still read the submenu's token through
	// DisplaySpec.
	if (fMenu != nullptr)
		fMenu->RemoveItem(this);
	delete fSubmenu;
	delete fMessage;
}

void BMenuItem::SetLabel(const char* label)
{
	fLabel = label != nullptr ? label : "";
	PushState();
}

void BMenuItem::SetMarked(bool mark)
{
	fMarked = mark;
	PushState();
}

void BMenuItem::SetEnabled(bool enabled)
{
	fEnabled = enabled;
	PushState();
}

char BMenuItem::Shortcut(uint32* modifiers) const
{
	if (modifiers != nullptr)
		*modifiers = fModifiers;
	return fShortcut;
}

void BMenuItem::SetMessage(BMessage* message)
{
	// Setting the same message again must not delete the object that is about to be kept.
	if (message == fMessage)
		return;
	delete fMessage;
	fMessage = message;
}

uint32 BMenuItem::Command() const
{
	return fMessage != nullptr ? fMessage->what : 0;
}

status_t BMenuItem::Invoke(BMessage* message)
{
	if (!fEnabled)
		return B_BAD_VALUE;
	// The menu's window is handed over along with the target; an item outside a menu passes null.
	return platform::PostInvocation(message, fMessage, fTarget,
	                                fMenu != nullptr ? fMenu->MenuWindow() : nullptr);
}

void BMenuItem::PushState() const
{
	if (fMenu != nullptr && fMenu->IsLive())
		display::SetMenuItemState(DisplaySpec(false));
}

// Copies the state by value. State changes and removal pass false and get just the submenu's
// token; creation passes true and recurses through the whole subtree.
display::MenuItemSpec BMenuItem::DisplaySpec(bool withSubmenuItems) const
{
	display::MenuItemSpec spec;
	spec.token = fToken;
	spec.label = fLabel;
	spec.marked = fMarked;
	spec.enabled = fEnabled;
	spec.shortcut = fShortcut;
	spec.modifiers = fModifiers;
	if (fSubmenu == nullptr)
		return spec;
	spec.submenu = fSubmenu->WidgetToken();
	for (int32 i = 0; withSubmenuItems && i < fSubmenu->CountItems(); i++)
		spec.children.push_back(fSubmenu->ItemAt(i)->DisplaySpec(true));
	return spec;
}
