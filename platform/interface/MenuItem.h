#ifndef KORVANE_PLATFORM_MENU_ITEM_H
#define KORVANE_PLATFORM_MENU_ITEM_H

#include <SupportDefs.h>

#include <string>

namespace display
{
struct MenuItemSpec;
}

class BHandler;
class BMenu;
class BMessage;

// One entry of a menu: a label with a message, or a submenu. The shortcut
// character is used with B_COMMAND_KEY (Ctrl) plus the extra modifiers.
class BMenuItem
{
public:
	BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
	BMenuItem(BMenu* submenu, BMessage* message = nullptr);
	virtual ~BMenuItem();

	void SetLabel(const char* label);
	const char* Label() const { return fLabel.c_str(); }

	void SetMarked(bool mark);
	bool IsMarked() const { return fMarked; }
	void SetEnabled(bool enabled);
	bool IsEnabled() const { return fEnabled; }

	char Shortcut(uint32* modifiers = nullptr) const;

	// Takes ownership of message; the previous one is deleted.
	void SetMessage(BMessage* message);
	BMessage* Message() const { return fMessage; }
	uint32 Command() const;

	// A null target means the window of the menu.
	void SetTarget(BHandler* target) { fTarget = target; }
	BHandler* Target() const { return fTarget; }

	BMenu* Submenu() const { return fSubmenu; }
	BMenu* Menu() const { return fMenu; }

	// Posts a copy of message (or of Message()) to the target.
	virtual status_t Invoke(BMessage* message = nullptr);

	uint64 Token() const { return fToken; }

private:
	friend class BMenu;
	friend class BPopUpMenu;

	void PushState() const;
	// The item as the display shows it; with its submenu's items when
	// withSubmenuItems is set.
	display::MenuItemSpec DisplaySpec(bool withSubmenuItems) const;

	std::string fLabel;
	BMessage* fMessage = nullptr;
	BMenu* fSubmenu = nullptr;
	BMenu* fMenu = nullptr;
	BHandler* fTarget = nullptr;
	char fShortcut = 0;
	uint32 fModifiers = 0;
	bool fMarked = false;
	bool fEnabled = true;
	uint64 fToken;
};

#endif
