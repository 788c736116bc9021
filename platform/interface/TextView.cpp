/*
 * Edits one line of UTF-8 text held here, with the display showing a copy. The selection is a pair
 * of byte offsets with 0 <= start <= end <= text length, and equal offsets are a caret. Keys
 * arrive in KeyDown and end in Insert, Delete or Select, which change the fields and push text and
 * selection together. Selections made on the display come back through HandleDisplayInput.
 */
#include "TextView.h"

#include "DisplayMessages.h"
#include "TextControl.h"
#include "TextViewDisplay.h"
#include "Window.h"

#include <Message.h>

#include <algorithm>

namespace
{

// Bytes after the first of a UTF-8 character have 10 as their top bits: 0xA9 masks to 0x80, while
// 'a' (0x61) masks to 0x40.
bool IsContinuationByte(char byte)
{
	return (static_cast<unsigned char>(byte) & 0xc0) == 0x80;
}

} // namespace

BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags), fTextRect(textRect)
{
}

BTextView::~BTextView() {}

void BTextView::SetText(const char* text)
{
	fText = text != nullptr ? text : "";
	if (static_cast<int32>(fText.size()) > fMaxBytes)
		fText.resize(static_cast<size_t>(fMaxBytes));
	// Set after the text is cut to the limit, so the caret lies within what was kept.
	fSelStart = fSelEnd = TextLength();
	PushText();
}

void BTextView::Insert(const char* text)
{
	if (text == nullptr)
		return;
	std::string insert(text);
	// The selection is replaced, so its bytes count as free: a limit of 10, 8 bytes of text and 3
	// selected leave room for 5.
	int32 room = fMaxBytes - (TextLength() - (fSelEnd - fSelStart));
	if (room <= 0)
		return;
	if (static_cast<int32>(insert.size()) > room) {
		size_t cut = static_cast<size_t>(room);
		// Steps back to a character start so no character is split. With room for 2, "aé" (3
		// bytes) has a continuation byte at 2, so the cut moves to 1 and just "a" goes in.
		while (cut > 0 && IsContinuationByte(insert[cut]))
			cut--;
		insert.resize(cut);
	}
	fText.replace(static_cast<size_t>(fSelStart), static_cast<size_t>(fSelEnd - fSelStart), insert);
	fSelStart += static_cast<int32>(insert.size());
	fSelEnd = fSelStart;
	PushText();
}

void BTextView::Delete()
{
	Delete(fSelStart, fSelEnd);
}

void BTextView::Delete(int32 start, int32 finish)
{
	start = std::clamp(start, 0, TextLength());
	// Start is clamped first and then bounds finish, so a reversed range becomes empty: Delete(5,
	// 2) does nothing.
	finish = std::clamp(finish, start, TextLength());
	if (start == finish)
		return;
	fText.erase(static_cast<size_t>(start), static_cast<size_t>(finish - start));
	fSelStart = fSelEnd = start;
	PushText();
}

void BTextView::Select(int32 start, int32 finish)
{
	start = std::clamp(start, 0, TextLength());
	finish = std::clamp(finish, start, TextLength());
	fSelStart = start;
	fSelEnd = finish;
	PushText();
}

void BTextView::SelectAll()
{
	Select(0, TextLength());
}

void BTextView::GetSelection(int32* start, int32* finish) const
{
	if (start != nullptr)
		*start = fSelStart;
	if (finish != nullptr)
		*finish = fSelEnd;
}

// Steps back one byte, then on over continuation bytes: in "aé", offset 3 passes 2 and stops at 1.
// The start of the text is its own previous position.
int32 BTextView::PreviousCharStart(int32 offset) const
{
	if (offset <= 0)
		return 0;
	offset--;
	while (offset > 0 && IsContinuationByte(fText[static_cast<size_t>(offset)]))
		offset--;
	return offset;
}

int32 BTextView::NextCharStart(int32 offset) const
{
	if (offset >= TextLength())
		return TextLength();
	offset++;
	while (offset < TextLength() && IsContinuationByte(fText[static_cast<size_t>(offset)]))
		offset++;
	return offset;
}

void BTextView::KeyDown(const char* bytes, int32 numBytes)
{
	if (bytes == nullptr || numBytes <= 0)
		return;
	int32 modifiers = 0;
	// The modifiers come from the message the window is handling; without one, the key counts as
	// unmodified.
	if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
		Window()->CurrentMessage()->FindInt32("modifiers", &modifiers);
	bool command = (modifiers & B_COMMAND_KEY) != 0;
	bool shift = (modifiers & B_SHIFT_KEY) != 0;

	if (command && numBytes == 1) {
		std::string selected =
		    fText.substr(static_cast<size_t>(fSelStart), static_cast<size_t>(fSelEnd - fSelStart));
		switch (bytes[0]) {
		case 'a':
			SelectAll();
			return;
		case 'c':
		case 'x':
			display::SetClipboardText(selected);
			// The clipboard has been given its copy by now, so the selection can go.
			if (bytes[0] == 'x')
				Delete();
			return;
		case 'v': {
			std::string pasted = display::ClipboardText();
			// One line: a paste ends at its first line break.
			pasted = pasted.substr(0, pasted.find_first_of("\r\n"));
			Insert(pasted.c_str());
			return;
		}
		default:
			// Other command keys are swallowed here rather than typed as text.
			return;
		}
	}

	switch (static_cast<unsigned char>(bytes[0])) {
	case B_BACKSPACE:
		if (fSelStart != fSelEnd)
			Delete();
		else
			Delete(PreviousCharStart(fSelStart), fSelStart);
		return;
	case B_DELETE:
		if (fSelStart != fSelEnd)
			Delete();
		else
			Delete(fSelStart, NextCharStart(fSelStart));
		return;
	case B_LEFT_ARROW:
		// No anchor is stored: Shift moves the start with the left arrow and the end with the
		// right. Without Shift, a selection collapses to the side of the arrow before the caret
		// moves any further.
		if (shift)
			Select(PreviousCharStart(fSelStart), fSelEnd);
		else if (fSelStart != fSelEnd)
			Select(fSelStart, fSelStart);
		else
			Select(PreviousCharStart(fSelStart), PreviousCharStart(fSelStart));
		return;
	case B_RIGHT_ARROW:
		if (shift)
			Select(fSelStart, NextCharStart(fSelEnd));
		else if (fSelStart != fSelEnd)
			Select(fSelEnd, fSelEnd);
		else
			Select(NextCharStart(fSelEnd), NextCharStart(fSelEnd));
		return;
	case B_HOME:
		Select(0, shift ? fSelEnd : 0);
		return;
	case B_END:
		Select(shift ? fSelStart : TextLength(), TextLength());
		return;
	case B_RETURN:
		// One line: Enter invokes the text control this view belongs to.
		if (BTextControl* control = dynamic_cast<BTextControl*>(Parent()))
			control->Invoke();
		return;
	default:
		break;
	}
	// Drops remaining control characters. The unsigned cast matters: where char is signed, a UTF-8
	// lead byte such as 0xC3 would be negative and be dropped too.
	if (static_cast<unsigned char>(bytes[0]) < 0x20)
		return;
	// The copy limits the text to numBytes and adds the terminating null that Insert relies on.
	Insert(std::string(bytes, static_cast<size_t>(numBytes)).c_str());
}

void BTextView::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
}

void BTextView::CreateWidget(uint64 parentToken)
{
	display::CreateTextView(WidgetToken(), parentToken, Name(), InputMessenger());
	PushText();
}

bool BTextView::HandleDisplayInput(BMessage* message)
{
	if (message->what == kMsgDisplaySelection) {
		// A missing field keeps its current offset.
		int32 start = fSelStart;
		int32 end = fSelEnd;
		message->FindInt32("start", &start);
		message->FindInt32("end", &end);
		// The text may have become shorter since the display sent these offsets, so they are
		// brought back into range. Nothing is pushed, as the display already shows this selection.
		start = std::clamp(start, 0, TextLength());
		end = std::clamp(end, start, TextLength());
		fSelStart = start;
		fSelEnd = end;
		return true;
	}
	return BView::HandleDisplayInput(message);
}

void BTextView::PushText() const
{
	display::SetTextViewText(WidgetToken(), fText, fSelStart, fSelEnd);
}
