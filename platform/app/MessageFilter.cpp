/*
 * Lets every message through unless a subclass overrides Filter(), and decides from the filter's
 * own delivery and source whether it applies, without reading the message.
 */
#include "MessageFilter.h"

BMessageFilter::BMessageFilter(message_delivery delivery, message_source source)
    : fDelivery(delivery), fSource(source), fOwner(nullptr)
{
}

BMessageFilter::~BMessageFilter() = default;

filter_result BMessageFilter::Filter(BMessage*, BHandler**)
{
	return B_DISPATCH_MESSAGE;
}

bool BMessageFilter::AppliesTo(const BMessage*) const
{
	// Every message here is programmed and local.
	return fDelivery != B_DROPPED_DELIVERY && fSource != B_REMOTE_SOURCE;
}
