#include "Box.h"

#include "ControlDisplay.h"

BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags, border_style border)
    : BView(frame, name, resizingMode, flags), fBorder(border)
{
}

BBox::~BBox() {}

void BBox::SetLabel(const char* label)
{
	fHasLabel = label != nullptr;
	fLabel = label != nullptr ? label : "";
}

const char* BBox::Label() const
{
	return fHasLabel ? fLabel.c_str() : nullptr;
}

void BBox::CreateWidget(uint64 parentToken)
{
	display::CreateBox(WidgetToken(), parentToken, Name(), fBorder);
}
