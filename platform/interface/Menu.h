#ifndef KORVANE_PLATFORM_MENU_H
#define KORVANE_PLATFORM_MENU_H

#include <View.h>

#include <vector>

class BMenuItem;

// A list of menu items, shown by a menu bar or as a submenu. The menu owns
// its items.
class BMenu : public BView
{
public:
	BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
	virtual ~BMenu();

	bool AddItem(BMenuItem* item);
	bool AddItem(BMenuItem* item, int32 index);
	// Adds submenu behind a new item labelled with the submenu's name.
	bool AddItem(BMenu* submenu);
	bool AddItem(BMenu* submenu, int32 index);
	BMenuItem* RemoveItem(int32 index);
	bool RemoveItem(BMenuItem* item);

	int32 CountItems() const { return static_cast<int32>(fItems.size()); }
	BMenuItem* ItemAt(int32 index) const;
	int32 IndexOf(BMenuItem* item) const;
	// Searches this menu and its submenus.
	BMenuItem* FindItem(uint32 command) const;
	BMenuItem* FindItem(const char* label) const;

	BMenuItem* Superitem() const { return fSuperitem; }
	BMenu* Supermenu() const;
	menu_layout Layout() const { return fLayout; }

	// The window that shows this menu (its menu bar's window, or the one a
	// pop-up menu is shown in), or null.
	virtual BWindow* MenuWindow() const;

protected:
	void CreateWidget(uint64 parentToken) override;
	bool HandleDisplayInput(BMessage* message) override;

	// True when this menu's widgets exist on the display.
	bool IsLive() const;
	// Posts the creation of every item's widget under this menu's widget.
	void BuildItems() const;

private:
	friend class BMenuItem;

	// The menu at the top: the menu bar, for a menu that is shown.
	const BMenu* Root() const;
	BMenuItem* FindItemByToken(uint64 token) const;
	void PushInsert(BMenuItem* item, int32 index) const;
	// Creates the item's widgets, whether the menu is live yet or not.
	void PostItem(BMenuItem* item, int32 index) const;

	std::vector<BMenuItem*> fItems;
	BMenuItem* fSuperitem = nullptr;
	menu_layout fLayout;
};

#endif
