/*
 * Turns menu items into Qt actions and menus in two steps. The calling side first copies what it
 * needs from the BMenuItem into plain values, and the posted function then works from those copies
 * and from tokens, without touching the item again. Widgets are looked up by token when the
 * function runs, so work for one that is gone is dropped. A triggered action sends its item's
 * token to the messenger given at creation.
 */
#include "MenuBuild.h"

#include "DisplayInternal.h"
#include "DisplayMessages.h"
#include "Menu.h"
#include "MenuItem.h"
#include "QtConversions.h"

#include <Message.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <cctype>
#include <vector>

namespace menubuild
{
namespace
{

struct ItemState {
	QString label;
	bool marked;
	bool enabled;
	QKeySequence shortcut;
};

// Builds the sequence as portable text: 's' with B_SHIFT_KEY gives "Ctrl+Shift+S". A zero shortcut
// gives an empty sequence, which clears the action's shortcut.
QKeySequence ShortcutFor(char shortcut, uint32 modifiers)
{
	if (shortcut == 0)
		return QKeySequence();
	// Menu shortcuts always take the command key (Ctrl).
	QString text = QStringLiteral("Ctrl+");
	if (modifiers & B_SHIFT_KEY)
		text += QStringLiteral("Shift+");
	if (modifiers & B_OPTION_KEY)
		text += QStringLiteral("Alt+");
	if (modifiers & B_CONTROL_KEY)
		text += QStringLiteral("Meta+");
	// The cast to unsigned char is needed because toupper is undefined for negative values, which
	// a plain char above 127 can have.
	text +=
	    QChar::fromLatin1(static_cast<char>(std::toupper(static_cast<unsigned char>(shortcut))));
	return QKeySequence(text, QKeySequence::PortableText);
}

ItemState StateOf(const BMenuItem& item)
{
	uint32 modifiers = 0;
	char shortcut = item.Shortcut(&modifiers);
	return ItemState{display::PlainLabel(item.Label()), item.IsMarked(), item.IsEnabled(),
	                 ShortcutFor(shortcut, modifiers)};
}

void Apply(QAction* action, const ItemState& state)
{
	action->setText(state.label);
	// Only a marked item is checkable, so an unmarked one shows no check box. The property keeps
	// the program's mark where the triggered handler can read it after Qt has toggled the action.
	action->setCheckable(state.marked);
	action->setChecked(state.marked);
	action->setProperty("kitMarked", state.marked);
	action->setEnabled(state.enabled);
	action->setShortcut(state.shortcut);
}

// The recipe of one item's widgets, made on the window's side and carried
// out on the display thread.
struct ItemRecipe {
	uint64 token;
	bool submenu;
	uint64 submenuToken;
	QString submenuTitle;
	ItemState state;
	// Holds the submenu's items in order, each with its own children, so one recipe describes a
	// whole subtree.
	std::vector<ItemRecipe> children;
};

// Recurses through the submenus at once, on the calling side, because the items may change or be
// deleted before the posted function runs.
ItemRecipe RecipeFor(const BMenuItem& item)
{
	ItemRecipe recipe{item.Token(), item.Submenu() != nullptr, 0, {}, StateOf(item), {}};
	if (BMenu* submenu = item.Submenu()) {
		recipe.submenuToken = submenu->WidgetToken();
		recipe.submenuTitle = display::PlainLabel(item.Label());
		for (int32 i = 0; i < submenu->CountItems(); i++)
			recipe.children.push_back(RecipeFor(*submenu->ItemAt(i)));
	}
	return recipe;
}

void Insert(QWidget* menu, QAction* action, int32 index)
{
	QList<QAction*> actions = menu->actions();
	// With 3 actions, index 1 inserts before the second; index 3 finds no action, and a null
	// position makes Qt append.
	QAction* before = index >= 0 && index < actions.size() ? actions[index] : nullptr;
	menu->insertAction(before, action);
}

void Build(const ItemRecipe& recipe, QWidget* menu, int32 index, const BMessenger& bar)
{
	QAction* action = nullptr;
	if (recipe.submenu) {
		QMenu* submenu = new QMenu(recipe.submenuTitle, menu);
		submenu->setObjectName(recipe.submenuTitle);
		display::Register(recipe.submenuToken, submenu);
		// A submenu's entry in its parent is the action QMenu already has, so no second one is
		// created.
		action = submenu->menuAction();
		for (size_t i = 0; i < recipe.children.size(); i++)
			Build(recipe.children[i], submenu, static_cast<int32>(i), bar);
	} else {
		action = new QAction(menu);
		uint64 token = recipe.token;
		// The lambda holds the token rather than the item, which may be deleted while the action
		// still exists. Its connection ends with the action, so the captured pointer stays valid
		// whenever it runs.
		QObject::connect(action, &QAction::triggered, [action, token, bar] {
			// The mark is the program's to change; undo Qt's own toggle.
			action->setChecked(action->property("kitMarked").toBool());
			BMessage invoked(kMsgDisplayInvoked);
			invoked.AddInt64("item", static_cast<int64>(token));
			bar.SendMessage(&invoked, nullptr, 0);
		});
	}
	Apply(action, recipe.state);
	// Apply has just set the item's shortcut; an entry that opens a submenu carries none.
	if (recipe.submenu)
		action->setShortcut(QKeySequence());
	display::Register(recipe.token, action);
	Insert(menu, action, index);
}

} // namespace

void PostItem(const BMenuItem& item, uint64 menuToken, int32 index, const BMessenger& bar)
{
	ItemRecipe recipe = RecipeFor(item);
	display::Post([recipe, menuToken, index, bar] {
		if (QWidget* menu = display::FindAs<QWidget>(menuToken))
			Build(recipe, menu, index, bar);
	});
}

void PostItemState(const BMenuItem& item)
{
	ItemState state = StateOf(item);
	uint64 token = item.Token();
	bool submenu = item.Submenu() != nullptr;
	display::Post([token, state, submenu] {
		if (QAction* action = display::FindAs<QAction>(token)) {
			Apply(action, state);
			if (submenu)
				action->setShortcut(QKeySequence());
		}
	});
}

void PostRemoveItem(const BMenuItem& item)
{
	uint64 token = item.Token();
	// A submenu's action belongs to its QMenu, so the menu is what gets destroyed. Zero marks an
	// item without a submenu.
	uint64 submenuToken = item.Submenu() != nullptr ? item.Submenu()->WidgetToken() : 0;
	display::Post([token, submenuToken] {
		if (submenuToken != 0)
			display::Destroy(submenuToken);
		else
			display::Destroy(token);
	});
}

} // namespace menubuild
