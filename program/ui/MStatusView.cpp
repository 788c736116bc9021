#include "MStatusView.h"

#include <Box.h>
#include <Font.h>
#include <StringView.h>

#include "Colors.h"

MStatusView::MStatusView(BRect frame, const char* text)
    : BView(frame, "StatusView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW), fStringView(nullptr)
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

	BRect textFrame = box->Bounds();
	textFrame.left = 5;
	textFrame.top = 2;
	fStringView = new BStringView(textFrame, "StatusView_Internal", text,
	                              B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	box->AddChild(fStringView);
	fStringView->SetLowColor(kOpaquePanelGrey);
	fStringView->SetHighColor(kOpaqueBlack);
	fStringView->SetViewColor(kOpaquePanelGrey);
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
