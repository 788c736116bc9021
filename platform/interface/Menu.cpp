/*
 * Keeps an ordered list of owned items, nested through submenus, and mirrors changes to the
 * display once the tree hangs under a menu bar that has a widget. Items know their menu and
 * submenu, a submenu knows its superitem, and climbing these links finds the root. The root
 * decides whether a change is posted and supplies the messenger for choices. A choice comes back
 * as a token, which is searched for down the tree to invoke the item.
 */
#include "Menu.h"

#include "DisplayMessages.h"
#include "MenuBar.h"
#include "MenuDisplay.h"
#include "MenuItem.h"
#include "Window.h"

#include <Message.h>

#include <algorithm>
#include <cstring>

BMenu::BMenu(const char* name, menu_layout layout)
    : BView(BRect(0, 0, 0, 0), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), fLayout(layout)
{
}

BMenu::~BMenu()
{
	// Each item is unlinked before it is deleted; otherwise its destructor would call RemoveItem
	// on this menu in the middle of the loop.
	while (!fItems.empty()) {
		BMenuItem* item = fItems.back();
		fItems.pop_back();
		item->fMenu = nullptr;
		delete item;
	}
	// Clears the superitem's pointer so that its destructor does not delete this menu a second
	// time.
	if (fSuperitem != nullptr)
		fSuperitem->fSubmenu = nullptr;
}

bool BMenu::AddItem(BMenuItem* item)
{
	return AddItem(item, CountItems());
}

bool BMenu::AddItem(BMenuItem* item, int32 index)
{
	// An item can be in one menu at a time. An index equal to the count appends: with 3 items, 0
	// to 3 are accepted.
	if (item == nullptr || item->fMenu != nullptr || index < 0 || index > CountItems())
		return false;
	fItems.insert(fItems.begin() + index, item);
	item->fMenu = this;
	PushInsert(item, index);
	return true;
}

bool BMenu::AddItem(BMenu* submenu)
{
	return AddItem(submenu, CountItems());
}

bool BMenu::AddItem(BMenu* submenu, int32 index)
{
	if (submenu == nullptr || submenu->fSuperitem != nullptr)
		return false;
	BMenuItem* item = new BMenuItem(submenu);
	if (!AddItem(item, index)) {
		// Both links are cut first, as the item's destructor would delete the submenu, which stays
		// the caller's when adding fails.
		item->fSubmenu = nullptr;
		submenu->fSuperitem = nullptr;
		delete item;
		return false;
	}
	return true;
}

BMenuItem* BMenu::RemoveItem(int32 index)
{
	BMenuItem* item = ItemAt(index);
	if (item != nullptr)
		RemoveItem(item);
	return item;
}

// Unlinks the item without deleting it, so a successful call hands ownership back to the caller.
bool BMenu::RemoveItem(BMenuItem* item)
{
	auto at = std::find(fItems.begin(), fItems.end(), item);
	if (item == nullptr || at == fItems.end())
		return false;
	if (IsLive())
		display::RemoveMenuItem(item->DisplaySpec(false));
	fItems.erase(at);
	item->fMenu = nullptr;
	return true;
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
	if (index < 0 || index >= CountItems())
		return nullptr;
	return fItems[static_cast<size_t>(index)];
}

int32 BMenu::IndexOf(BMenuItem* item) const
{
	auto at = std::find(fItems.begin(), fItems.end(), item);
	return at == fItems.end() ? -1 : static_cast<int32>(at - fItems.begin());
}

// Searches depth first: an item's own message is compared before its submenu is entered, and the
// first match in that order wins.
BMenuItem* BMenu::FindItem(uint32 command) const
{
	for (BMenuItem* item : fItems) {
		if (item->Message() != nullptr && item->Message()->what == command)
			return item;
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = item->Submenu()->FindItem(command))
				return found;
		}
	}
	return nullptr;
}

BMenuItem* BMenu::FindItem(const char* label) const
{
	if (label == nullptr)
		return nullptr;
	for (BMenuItem* item : fItems) {
		if (std::strcmp(item->Label(), label) == 0)
			return item;
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = item->Submenu()->FindItem(label))
				return found;
		}
	}
	return nullptr;
}

BMenu* BMenu::Supermenu() const
{
	return fSuperitem != nullptr ? fSuperitem->Menu() : nullptr;
}

const BMenu* BMenu::Root() const
{
	const BMenu* root = this;
	while (root->Supermenu() != nullptr)
		root = root->Supermenu();
	return root;
}

BWindow* BMenu::MenuWindow() const
{
	const BMenu* root = Root();
	// The call on the root is virtual, so a pop-up menu at the top can answer with the window it
	// was shown in.
	return root != this ? root->MenuWindow() : Window();
}

bool BMenu::IsLive() const
{
	const BMenu* root = Root();
	return dynamic_cast<const BMenuBar*>(root) != nullptr && root->HasWidget();
}

void BMenu::CreateWidget(uint64 parentToken)
{
	BView::CreateWidget(parentToken);
}

BMenuItem* BMenu::FindItemByToken(uint64 token) const
{
	for (BMenuItem* item : fItems) {
		if (item->Token() == token)
			return item;
		if (item->Submenu() != nullptr) {
			if (BMenuItem* found = item->Submenu()->FindItemByToken(token))
				return found;
		}
	}
	return nullptr;
}

bool BMenu::HandleDisplayInput(BMessage* message)
{
	if (message->what != kMsgDisplayInvoked)
		return BView::HandleDisplayInput(message);
	int64 token = 0;
	message->FindInt64("item", &token);
	// The item may have been removed since it was chosen; the message still counts as handled.
	if (BMenuItem* item = FindItemByToken(static_cast<uint64>(token)))
		item->Invoke();
	return true;
}

void BMenu::BuildItems() const
{
	// Going in list order makes each index the end of the widget's list so far, so every item is
	// appended.
	for (int32 i = 0; i < CountItems(); i++)
		PostItem(fItems[static_cast<size_t>(i)], i);
}

void BMenu::PushInsert(BMenuItem* item, int32 index) const
{
	if (IsLive())
		PostItem(item, index);
}

void BMenu::PostItem(BMenuItem* item, int32 index) const
{
	display::AddMenuItem(item->DisplaySpec(true), WidgetToken(), index, Root()->InputMessenger());
}
