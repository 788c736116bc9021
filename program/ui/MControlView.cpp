#include "MControlView.h"

#include <Button.h>
#include <Font.h>
#include <Message.h>

#include "Colors.h"
#include "Messages.h"

namespace
{

struct TransportButton {
	const char* label;
	const char* action;
};

const TransportButton kButtons[] = {
    {"|<<", "prev"}, {"<<", "rew"},  {"[]", "stop"},  {"||", "pause"},
    {"|>", "play"},  {">>", "ffor"}, {">>|", "next"},
};

} // namespace

MControlView::MControlView(BRect frame)
    : BView(frame, "ControlView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
{
	SetViewColor(kInitialGrey);
	SetLowColor(kInitialGrey);
	SetHighColor(kOpaqueBlack);

	// Buttons keep the height the view had when built; they never follow a resize.
	const float height = frame.Height();
	for (int k = 0; k < 7; k++) {
		BRect buttonFrame(15 + 35 * k, 15, 45 + 35 * k, height - 15);
		BMessage* message = new BMessage(M_CONTROL);
		message->AddString("change", kButtons[k].action);
		AddChild(new BButton(buttonFrame, kButtons[k].action, kButtons[k].label, message,
		                     B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE));
	}
}

MControlView::~MControlView() {}

void MControlView::AttachedToWindow()
{
	SetLowColor(kPanelGrey);
	SetHighColor(kClearBlack);
	SetViewColor(kPanelGrey);
	SetFont(be_plain_font, B_FONT_ALL);
}
