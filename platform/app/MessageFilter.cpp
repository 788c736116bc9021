#include "MessageFilter.h"

#include "Handler.h"
#include "Message.h"

BMessageFilter::BMessageFilter(uint32 command, filter_hook hook)
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, command, hook)
{
}

BMessageFilter::BMessageFilter(message_delivery delivery, message_source source, filter_hook hook)
    : fDelivery(delivery), fSource(source), fCommand(0), fAnyCommand(true), fHook(hook),
      fOwner(nullptr), fCommonOwner(nullptr)
{
}

BMessageFilter::BMessageFilter(message_delivery delivery, message_source source, uint32 command,
                               filter_hook hook)
    : fDelivery(delivery), fSource(source), fCommand(command), fAnyCommand(false), fHook(hook),
      fOwner(nullptr), fCommonOwner(nullptr)
{
}

// A copy is not attached anywhere.
BMessageFilter::BMessageFilter(const BMessageFilter& other)
    : fDelivery(other.fDelivery), fSource(other.fSource), fCommand(other.fCommand),
      fAnyCommand(other.fAnyCommand), fHook(other.fHook), fOwner(nullptr), fCommonOwner(nullptr)
{
}

BMessageFilter::~BMessageFilter() = default;

BMessageFilter& BMessageFilter::operator=(const BMessageFilter& other)
{
	fDelivery = other.fDelivery;
	fSource = other.fSource;
	fCommand = other.fCommand;
	fAnyCommand = other.fAnyCommand;
	fHook = other.fHook;
	return *this;
}

filter_result BMessageFilter::Filter(BMessage*, BHandler**)
{
	return B_DISPATCH_MESSAGE;
}

message_delivery BMessageFilter::MessageDelivery() const
{
	return fDelivery;
}

message_source BMessageFilter::MessageSource() const
{
	return fSource;
}

uint32 BMessageFilter::Command() const
{
	return fCommand;
}

bool BMessageFilter::FiltersAnyCommand() const
{
	return fAnyCommand;
}

BLooper* BMessageFilter::Looper() const
{
	if (fCommonOwner != nullptr)
		return fCommonOwner;
	return fOwner != nullptr ? fOwner->Looper() : nullptr;
}

bool BMessageFilter::AppliesTo(const BMessage* message) const
{
	// Every message here is programmed and local.
	if (fDelivery == B_DROPPED_DELIVERY || fSource == B_REMOTE_SOURCE)
		return false;
	return fAnyCommand || message->what == fCommand;
}

filter_result BMessageFilter::Run(BMessage* message, BHandler** target)
{
	if (fHook != nullptr)
		return fHook(message, target, this);
	return Filter(message, target);
}
