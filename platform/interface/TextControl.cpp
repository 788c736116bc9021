/*
 * Combines a label with a child text view, split at the divider. The text lives in the text view
 * alone, and the text and focus calls are passed on to it. Moving the divider or resizing the
 * control lays out the text view again and sends the label's new area.
 */
#include "TextControl.h"

#include "ControlDisplay.h"
#include "TextView.h"

BTextControl::BTextControl(BRect frame, const char* name, const char* label, const char* text,
                           BMessage* message, uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags), fTextView(nullptr),
      fDivider(label != nullptr && label[0] != '\0' ? StringWidth(label) + 5 : 0)
{
	BRect bounds = Bounds();
	fTextView = new BTextView(BRect(fDivider, 0, bounds.right, bounds.bottom), "_input_",
	                          BRect(0, 0, bounds.Width() - fDivider, bounds.Height()),
	                          B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	fTextView->SetText(text);
	// SetText leaves the caret at the end; this moves it to the start.
	fTextView->Select(0, 0);
	AddChild(fTextView);
}

BTextControl::~BTextControl() {}

void BTextControl::SetText(const char* text)
{
	fTextView->SetText(text);
}

const char* BTextControl::Text() const
{
	return fTextView->Text();
}

void BTextControl::SetLabel(const char* label)
{
	BControl::SetLabel(label);
	if (HasWidget())
		PushLabel();
}

void BTextControl::SetDivider(float position)
{
	fDivider = position;
	LayoutTextView();
	if (HasWidget())
		PushLabel();
}

void BTextControl::MakeFocus(bool focus)
{
	fTextView->MakeFocus(focus);
}

void BTextControl::FrameResized(float, float)
{
	LayoutTextView();
	if (HasWidget())
		PushLabel();
}

void BTextControl::LayoutTextView()
{
	BRect bounds = Bounds();
	// A negative divider counts as 0 for the text view. With the divider at 45 and a right edge of
	// 199, the view starts at 45 and gets width 154.
	float left = fDivider < 0 ? 0 : fDivider;
	fTextView->MoveTo(left, 0);
	fTextView->ResizeTo(bounds.right - left, bounds.Height());
}

void BTextControl::CreateWidget(uint64 parentToken)
{
	display::CreateTextControl(WidgetToken(), parentToken, Name());
	PushLabel();
}

void BTextControl::PushLabel() const
{
	// Edges are inclusive, so the label ends one before the divider: at 45 it covers 0 to 44.
	display::SetTextControlLabel(WidgetToken(), Label(),
	                             BRect(0, 0, fDivider - 1, Bounds().bottom));
}
