/*
 * Builds Qt menus from MenuItemSpec trees and reports the item chosen. Build makes a QMenu for an
 * entry with a submenu, calling itself for the children, or a QAction for a plain one; Apply then
 * sets its looks, and Insert puts it in place. Menu bars and pop-up menus share this path, and a
 * chosen item goes to the given messenger by its token.
 */
#include "MenuDisplay.h"

#include "DisplayInternal.h"
#include "DisplayMessages.h"
#include "QtConversions.h"

#include <InterfaceDefs.h>
#include <Message.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <cctype>

namespace display
{
namespace
{

// Composes the shortcut as portable text, so 's' with B_SHIFT_KEY becomes "Ctrl+Shift+S".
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
	// toupper is undefined for negative values, hence the cast to unsigned char.
	text +=
	    QChar::fromLatin1(static_cast<char>(std::toupper(static_cast<unsigned char>(shortcut))));
	return QKeySequence(text, QKeySequence::PortableText);
}

void Apply(QAction* action, const MenuItemSpec& item)
{
	action->setText(PlainLabel(item.label));
	// Checkable only while marked, so that an unmarked entry shows no empty check box.
	action->setCheckable(item.marked);
	action->setChecked(item.marked);
	// The triggered handler in Build reads the mark from here, since Qt has already toggled the
	// action's own state by then.
	action->setProperty("kitMarked", item.marked);
	action->setEnabled(item.enabled);
	// A submenu's entry takes no shortcut.
	action->setShortcut(item.submenu != 0 ? QKeySequence()
	                                      : ShortcutFor(item.shortcut, item.modifiers));
}

void Insert(QWidget* menu, QAction* action, int32 index)
{
	QList<QAction*> actions = menu->actions();
	// A negative index or one past the last entry gives null, which makes insertAction append.
	QAction* before = index >= 0 && index < actions.size() ? actions[index] : nullptr;
	menu->insertAction(before, action);
}

void Build(const MenuItemSpec& item, QWidget* menu, int32 index, const BMessenger& bar)
{
	QAction* action = nullptr;
	if (item.submenu != 0) {
		QString title = PlainLabel(item.label);
		QMenu* submenu = new QMenu(title, menu);
		submenu->setObjectName(title);
		Register(item.submenu, submenu);
		// The submenu's own action serves as its entry, so item.submenu names the menu and
		// item.token the action.
		action = submenu->menuAction();
		for (size_t i = 0; i < item.children.size(); i++)
			Build(item.children[i], submenu, static_cast<int32>(i), bar);
	} else {
		action = new QAction(menu);
		// The handler outlives this call, so it keeps the token rather than a reference to item.
		Token token = item.token;
		QObject::connect(action, &QAction::triggered, [action, token, bar] {
			// The mark is the program's to change; undo Qt's own toggle.
			action->setChecked(action->property("kitMarked").toBool());
			BMessage invoked(kMsgDisplayInvoked);
			invoked.AddInt64("item", static_cast<int64>(token));
			bar.SendMessage(&invoked, nullptr, 0);
		});
	}
	Apply(action, item);
	Register(item.token, action);
	Insert(menu, action, index);
}

} // namespace

void CreateMenuBar(Token token, Token parent, const char* name)
{
	QString objectName = ObjectName(name);
	Post([token, parent, objectName] {
		QMenuBar* bar = new QMenuBar(FindAs<QWidget>(parent));
		bar->setObjectName(objectName);
		// Keeps the bar inside the window where the desktop would otherwise show it in a global
		// menu bar.
		bar->setNativeMenuBar(false);
		bar->setStyleSheet(QStringLiteral("QMenuBar { padding: 0px; } "
		                                  "QMenuBar::item { padding: 1px 6px; }"));
		Register(token, bar);
	});
}

void AddMenuItem(const MenuItemSpec& item, Token menu, int32 index, const BMessenger& bar)
{
	PostTo<QWidget>(menu, [item, index, bar](QWidget* widget) { Build(item, widget, index, bar); });
}

void SetMenuItemState(const MenuItemSpec& item)
{
	// Works for a submenu's entry too, as its menu action is registered under item.token.
	PostTo<QAction>(item.token, [item](QAction* action) { Apply(action, item); });
}

void RemoveMenuItem(const MenuItemSpec& item)
{
	// A QMenu owns its menu action, so destroying the submenu takes its entry along.
	Token token = item.submenu != 0 ? item.submenu : item.token;
	Post([token] { Destroy(token); });
}

void ShowPopUpMenu(Token view, BPoint where, const std::vector<MenuItemSpec>& items,
                   const BMessenger& menu)
{
	// The fraction is cut off: 10.7 becomes 10.
	QPoint at(static_cast<int>(where.x), static_cast<int>(where.y));
	PostTo<QWidget>(view, [at, items, menu](QWidget* widget) {
		QMenu* popup = new QMenu(widget);
		popup->setProperty("kitPopUp", true);
		for (size_t i = 0; i < items.size(); i++)
			Build(items[i], popup, static_cast<int32>(i), menu);
		// An item chosen is triggered after the menu hides; it is deleted
		// later still.
		QObject::connect(popup, &QMenu::aboutToHide, popup, &QObject::deleteLater);
		// popup() returns at once, where exec() would hold up the closure until the menu closes.
		popup->popup(widget->mapToGlobal(at));
	});
}

} // namespace display
