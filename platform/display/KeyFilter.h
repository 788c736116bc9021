#ifndef KORVANE_PLATFORM_KEY_FILTER_H
#define KORVANE_PLATFORM_KEY_FILTER_H

#include <Messenger.h>

#include <QObject>

#include <string>

class QKeyEvent;

// Takes the key presses of a widget on the display thread and posts them as
// B_KEY_DOWN to a view, through its window's queue, so that the view's
// filters and KeyDown decide what a key does. Modifier keys alone are no key
// presses.
class KeyFilter : public QObject
{
public:
	// With swallow the widget never sees the keys.
	KeyFilter(const BMessenger& view, bool swallow, QObject* parent);

	// The "bytes" of a key, empty for a key that types nothing.
	static std::string BytesFor(const QKeyEvent* event);
	static uint32_t ModifiersFor(Qt::KeyboardModifiers modifiers);

protected:
	bool eventFilter(QObject* watched, QEvent* event) override;

private:
	BMessenger fView;
	bool fSwallow;
};

#endif
