/*
 * Uses a QLineEdit as the display of a text view. Key presses that type something go to the view
 * through a KeyFilter and never reach the widget; SetTextViewText brings in the text and selection
 * to show, and the user's selection changes are reported as kMsgDisplaySelection. Messages count
 * UTF-8 bytes and Qt counts UTF-16 units, so offsets are converted in both directions.
 */
#include "TextViewDisplay.h"

#include "DisplayInternal.h"
#include "DisplayMessages.h"
#include "KeyFilter.h"
#include "QtConversions.h"

#include <Message.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include <algorithm>

namespace display
{
namespace
{

// Decodes the text before the offset and counts its units: in "éa" byte 2 becomes 1. The clamp
// keeps an offset outside the text at its nearest end.
int Utf16Offset(const std::string& text, int32 byteOffset)
{
	return static_cast<int>(
	    QString::fromUtf8(text.data(), std::clamp<qsizetype>(byteOffset, 0, text.size())).size());
}

// The reverse way: in "éa" position 1 becomes byte 2.
int32 ByteOffset(const QString& text, int utf16Offset)
{
	return static_cast<int32>(text.left(utf16Offset).toUtf8().size());
}

} // namespace

void CreateTextView(Token token, Token parent, const char* name, const BMessenger& input)
{
	QString objectName = ObjectName(name);
	Post([token, parent, objectName, input] {
		QLineEdit* edit = new QLineEdit(FindAs<QWidget>(parent));
		edit->setObjectName(objectName);
		edit->setFrame(true);
		// Every change of the text goes through the view: no input method,
		// context menu or drop edits behind its back.
		edit->setAttribute(Qt::WA_InputMethodEnabled, false);
		edit->setContextMenuPolicy(Qt::NoContextMenu);
		edit->setDragEnabled(false);
		edit->setAcceptDrops(false);
		// The widget is the filter's parent, so the filter goes when the widget does.
		edit->installEventFilter(new KeyFilter(input, true, edit));
		auto report = [edit, input] {
			// Without a selection selectionStart() is -1, so the cursor position stands for both
			// ends.
			int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
			int end = edit->hasSelectedText() ? edit->selectionEnd() : edit->cursorPosition();
			BMessage selection(kMsgDisplaySelection);
			selection.AddInt32("start", ByteOffset(edit->text(), start));
			selection.AddInt32("end", ByteOffset(edit->text(), end));
			input.SendMessage(&selection, nullptr, 0);
		};
		QObject::connect(edit, &QLineEdit::selectionChanged, report);
		// A cursor moved without selecting changes no selection, so the first signal alone would
		// miss it.
		QObject::connect(edit, &QLineEdit::cursorPositionChanged, report);
		Register(token, edit);
	});
}

void SetTextViewText(Token token, const std::string& text, int32 selectionStart, int32 selectionEnd)
{
	QString shown = ToQString(text);
	int start = Utf16Offset(text, selectionStart);
	int end = Utf16Offset(text, selectionEnd);
	PostTo<QLineEdit>(token, [shown, start, end](QLineEdit* edit) {
		// The view's own changes are no user input to report back.
		QSignalBlocker blocker(edit);
		if (edit->text() != shown)
			edit->setText(shown);
		// This comes after setText, which moves the cursor to the end. Qt wants a length, so 2 to
		// 5 becomes (2, 3).
		if (start == end)
			edit->setCursorPosition(start);
		else
			edit->setSelection(start, end - start);
	});
}

void SetClipboardText(const std::string& text)
{
	QString copied = ToQString(text);
	Post([copied] { QGuiApplication::clipboard()->setText(copied); });
}

std::string ClipboardText()
{
	std::string pasted;
	// Capturing by reference works because Call waits for the closure.
	Call([&] { pasted = FromQString(QGuiApplication::clipboard()->text()); });
	return pasted;
}

} // namespace display
