/*
 * Translates a widget's key presses into B_KEY_DOWN messages for a view, and its focus gains into
 * kMsgDisplayFocus. eventFilter asks BytesFor what the key types. An empty answer leaves the event
 * to Qt; otherwise the bytes are sent with modifiers, scan code and time, and fSwallow decides
 * whether the widget sees the key as well.
 */
#include "KeyFilter.h"

#include "DisplayMessages.h"
#include "InterfaceDefs.h"

#include <AppDefs.h>
#include <Message.h>

#include <QKeyEvent>

#include <chrono>

KeyFilter::KeyFilter(const BMessenger& view, bool swallow, QObject* parent)
    : QObject(parent), fView(view), fSwallow(swallow)
{
}

uint32_t KeyFilter::ModifiersFor(Qt::KeyboardModifiers modifiers)
{
	// Ctrl counts as the command key and Meta as the control key, so Ctrl+Shift gives
	// B_COMMAND_KEY | B_SHIFT_KEY.
	uint32_t result = 0;
	if (modifiers & Qt::ShiftModifier)
		result |= B_SHIFT_KEY;
	if (modifiers & Qt::ControlModifier)
		result |= B_COMMAND_KEY;
	if (modifiers & Qt::AltModifier)
		result |= B_OPTION_KEY;
	if (modifiers & Qt::MetaModifier)
		result |= B_CONTROL_KEY;
	return result;
}

std::string KeyFilter::BytesFor(const QKeyEvent* event)
{
	// Named keys are settled before text() is consulted: Return, for one, yields a control
	// character there, which the last test would drop.
	switch (event->key()) {
	case Qt::Key_Return:
	case Qt::Key_Enter:
		return std::string(1, static_cast<char>(B_RETURN));
	case Qt::Key_Backspace:
		return std::string(1, static_cast<char>(B_BACKSPACE));
	case Qt::Key_Delete:
		return std::string(1, static_cast<char>(B_DELETE));
	case Qt::Key_Tab:
	// Qt reports Shift+Tab as Key_Backtab; the view tells it from Tab by the shift modifier.
	case Qt::Key_Backtab:
		return std::string(1, static_cast<char>(B_TAB));
	case Qt::Key_Escape:
		return std::string(1, static_cast<char>(B_ESCAPE));
	case Qt::Key_Left:
		return std::string(1, static_cast<char>(B_LEFT_ARROW));
	case Qt::Key_Right:
		return std::string(1, static_cast<char>(B_RIGHT_ARROW));
	case Qt::Key_Up:
		return std::string(1, static_cast<char>(B_UP_ARROW));
	case Qt::Key_Down:
		return std::string(1, static_cast<char>(B_DOWN_ARROW));
	case Qt::Key_Home:
		return std::string(1, static_cast<char>(B_HOME));
	case Qt::Key_End:
		return std::string(1, static_cast<char>(B_END));
	case Qt::Key_PageUp:
		return std::string(1, static_cast<char>(B_PAGE_UP));
	case Qt::Key_PageDown:
		return std::string(1, static_cast<char>(B_PAGE_DOWN));
	case Qt::Key_Insert:
		return std::string(1, static_cast<char>(B_INSERT));
	default:
		break;
	}
	// The function keys share one byte, so only the scan code in "key" tells F1 from F2.
	if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F35)
		return std::string(1, static_cast<char>(B_FUNCTION_KEY));
	// With Ctrl the host types a control character; the kits want the
	// letter with B_COMMAND_KEY.
	if ((event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A &&
	    event->key() <= Qt::Key_Z) {
		// For Ctrl+Shift+C the distance from Key_A is 2, which gives 'c', and Shift then makes it
		// 'C'.
		char letter = static_cast<char>('a' + (event->key() - Qt::Key_A));
		if (event->modifiers() & Qt::ShiftModifier)
			letter = static_cast<char>(letter - 'a' + 'A');
		return std::string(1, letter);
	}
	QByteArray text = event->text().toUtf8();
	// Modifier keys alone have no text and end here. Longer UTF-8 passes: "é" is two bytes.
	if (text.isEmpty() || (text.size() == 1 && static_cast<unsigned char>(text[0]) < 0x20))
		return std::string();
	return text.toStdString();
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
	// Focus events are reported but not consumed; they fall through to the next test and on to the
	// widget.
	if (event->type() == QEvent::FocusIn) {
		BMessage focus(kMsgDisplayFocus);
		focus.AddBool("focus", true);
		fView.SendMessage(&focus, nullptr, 0);
	}
	if (event->type() != QEvent::KeyPress)
		return QObject::eventFilter(watched, event);
	QKeyEvent* key = static_cast<QKeyEvent*>(event);
	std::string bytes = BytesFor(key);
	if (bytes.empty())
		return QObject::eventFilter(watched, event);
	BMessage message(B_KEY_DOWN);
	message.AddString("bytes", bytes.c_str());
	message.AddInt32("modifiers", static_cast<int32>(ModifiersFor(key->modifiers())));
	message.AddInt32("key", static_cast<int32>(key->nativeScanCode()));
	// Unsigned, so a UTF-8 lead byte stays positive: "é" gives 195.
	message.AddInt32("raw_char", static_cast<unsigned char>(bytes[0]));
	// Microseconds of a steady clock, good for the time between keys but not for the time of day.
	message.AddInt64("when", std::chrono::duration_cast<std::chrono::microseconds>(
	                             std::chrono::steady_clock::now().time_since_epoch())
	                             .count());
	// Never wait on the display thread; a full queue loses the key.
	fView.SendMessage(&message, nullptr, 0);
	return fSwallow;
}
