#ifndef KORVANE_TESTS_DISPLAY_TEST_INTERNAL_H
#define KORVANE_TESTS_DISPLAY_TEST_INTERNAL_H

#include "DisplayInternal.h"
#include "QtConversions.h"

#include <SupportDefs.h>

#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class ColumnListWidget;

// What the display driver's sources share; display thread unless said.
namespace displaytest::internal
{

// The newest shown kit window (or alert, or file panel) with this title.
QWidget* FindWindow(const std::string& title, bool alertsOnly = false);
QWidget* FindView(QWidget* window, const std::string& name);
ColumnListWidget* FindList(const std::string& title, const std::string& listName);
// The list, with the row scrolled into view and its middle in place (in the
// list's viewport); null when there is no such list or row.
ColumnListWidget* FindShownRow(const std::string& title, const std::string& listName, int row,
                               QPoint* place);
// A label as the user reads it, "&&" shown as "&".
QString Unescaped(QString label);
Qt::KeyboardModifiers QtModifiers(uint32 modifiers);
// The labels of a menu's actions, "-" for a separator.
std::vector<std::string> ActionLabels(QWidget* menu);

// Any thread but the display's: runs attempt on the display thread until
// it reports success or the time is up.
bool Retry(int timeoutMs, const std::function<bool()>& attempt);

template <class T> T* FindNamed(QWidget* window, const std::string& name)
{
	if (window == nullptr)
		return nullptr;
	QString wanted = display::ToQString(name);
	for (T* child : window->findChildren<T*>(wanted)) {
		if (child->isVisibleTo(window))
			return child;
	}
	return nullptr;
}

// Any thread but the display's: read's result, run on the display thread.
template <class T> T Read(const std::function<T()>& read)
{
	T result{};
	display::Call([&] { result = read(); });
	return result;
}

} // namespace displaytest::internal

#endif
