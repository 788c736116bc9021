/*
 * Keeps a line of text with its alignment and sends both together to the widget. Before the widget
 * exists, the setters just store their values, and CreateWidget delivers them.
 */
#include "StringView.h"

#include "ControlDisplay.h"

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
                         uint32 flags)
    : BView(frame, name, resizingMode, flags), fText(text != nullptr ? text : "")
{
}

BStringView::~BStringView() {}

void BStringView::SetText(const char* text)
{
	std::string copy = text != nullptr ? text : "";
	// Unchanged text is not sent again, which spares the display needless updates when callers set
	// it repeatedly.
	if (copy == fText)
		return;
	fText = std::move(copy);
	if (HasWidget())
		PushText();
}

void BStringView::SetAlignment(alignment flag)
{
	if (flag == fAlignment)
		return;
	fAlignment = flag;
	if (HasWidget())
		PushText();
}

void BStringView::CreateWidget(uint64 parentToken)
{
	display::CreateStringView(WidgetToken(), parentToken, Name());
	PushText();
}

// Does not check for a widget itself; the setters do that, and CreateWidget calls it right after
// posting the creation.
void BStringView::PushText() const
{
	display::SetStringViewText(WidgetToken(), fText, fAlignment);
}
