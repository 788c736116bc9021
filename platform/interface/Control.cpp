#include "Control.h"

#include "Window.h"
#include "Invocation.h"

#include <Looper.h>
#include <Message.h>

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), fLabel(label != nullptr ? label : ""),
      fMessage(message)
{
}

BControl::~BControl()
{
	delete fMessage;
}

void BControl::SetLabel(const char* label)
{
	fLabel = label != nullptr ? label : "";
}

void BControl::SetMessage(BMessage* message)
{
	if (message == fMessage)
		return;
	delete fMessage;
	fMessage = message;
}

uint32 BControl::Command() const
{
	return fMessage != nullptr ? fMessage->what : 0;
}

void BControl::SetTarget(BHandler* target)
{
	fTarget = target;
}

void BControl::SetEnabled(bool enabled)
{
	fEnabled = enabled;
}

status_t BControl::Invoke(BMessage* message)
{
	return platform::PostInvocation(message, fMessage, fTarget, Window());
}
