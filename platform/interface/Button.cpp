#include "Button.h"

#include "ControlDisplay.h"
#include "DisplayMessages.h"

#include <Message.h>

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BButton::~BButton() {}

void BButton::SetLabel(const char* label)
{
	BControl::SetLabel(label);
	if (HasWidget())
		display::SetButtonLabel(WidgetToken(), Label());
}

void BButton::SetEnabled(bool enabled)
{
	BControl::SetEnabled(enabled);
	if (HasWidget())
		display::SetButtonEnabled(WidgetToken(), enabled);
}

void BButton::CreateWidget(uint64 parentToken)
{
	display::CreateButton(WidgetToken(), parentToken, Name(), Label(), (Flags() & B_NAVIGABLE) != 0,
	                      IsEnabled(), InputMessenger());
}

bool BButton::HandleDisplayInput(BMessage* message)
{
	if (message->what == kMsgDisplayInvoked) {
		if (IsEnabled())
			Invoke();
		return true;
	}
	return BControl::HandleDisplayInput(message);
}
