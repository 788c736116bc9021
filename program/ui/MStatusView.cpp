#include "MStatusView.h"

#include <cmath>
#include <cstring>

#include <Box.h>
#include <Font.h>
#include <StringView.h>

#include "Colors.h"

namespace
{

// The position stands this far in from the box's right edge, as the status
// text does from its left.
const float kPositionMargin = 5;

} // namespace

MStatusView::MStatusView(BRect frame, const char* text)
    : BView(frame, "StatusView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fStringView(nullptr),
      fPositionView(nullptr)
{
	SetViewColor(kInitialGrey);
	SetLowColor(kInitialGrey);
	SetHighColor(kOpaqueBlack);

	const float w = frame.Width();
	const float h = frame.Height();

	// The box pokes out 2 units left and below, so only its top and right
	// border show.
	BBox* box =
	    new BBox(BRect(-2, 0, w, h + 2), "StatusView_Internal_Box", B_FOLLOW_LEFT | B_FOLLOW_TOP,
	             B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
	AddChild(box);
	box->SetLowColor(kOpaquePanelGrey);
	box->SetHighColor(kOpaqueBlack);
	box->SetViewColor(kOpaquePanelGrey);

	// The text lines take the strip the status view shows, no more: below
	// it their descenders would be cut off.
	BRect textFrame = box->Bounds();
	textFrame.left = 5;
	textFrame.bottom = h;
	fStringView = new BStringView(textFrame, "StatusView_Internal", text,
	                              B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	box->AddChild(fStringView);
	// Over the status text's right end, and as wide as its own text, so that
	// the two meet only where both are long.
	BRect positionFrame = textFrame;
	positionFrame.right -= kPositionMargin;
	positionFrame.left = positionFrame.right;
	fPositionView = new BStringView(positionFrame, "StatusView_Position", "",
	                                B_FOLLOW_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW);
	fPositionView->SetAlignment(B_ALIGN_RIGHT);
	box->AddChild(fPositionView);
	for (BStringView* line : {fStringView, fPositionView}) {
		line->SetLowColor(kOpaquePanelGrey);
		line->SetHighColor(kOpaqueBlack);
		line->SetViewColor(kOpaquePanelGrey);
	}
}

MStatusView::~MStatusView() {}

void MStatusView::AttachedToWindow()
{
	SetLowColor(kPanelGrey);
	SetHighColor(kClearBlack);
	SetViewColor(kPanelGrey);
	SetFont(be_plain_font, B_FONT_ALL);
}

const char* MStatusView::GetText() const
{
	return fStringView->Text();
}

status_t MStatusView::SetText(const char* text)
{
	fStringView->SetText(text);
	return B_OK;
}

void MStatusView::SetPosition(const char* text)
{
	if (strcmp(text, fPositionView->Text()) == 0)
		return;
	const BRect frame = fPositionView->Frame();
	const float width = text[0] != '\0' ? ceilf(be_plain_font->StringWidth(text)) + 1 : 0;
	fPositionView->MoveTo(frame.right - width, frame.top);
	fPositionView->ResizeTo(width, frame.Height());
	fPositionView->SetText(text);
}
