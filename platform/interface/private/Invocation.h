#ifndef KORVANE_PLATFORM_INVOCATION_H
#define KORVANE_PLATFORM_INVOCATION_H

#include "Handler.h"
#include "Looper.h"
#include "Message.h"

namespace platform
{

// What controls, menu items and lists do when invoked: post the message
// given, or else their own, to their target, or else to fallback (their
// window). The looper queues a copy, so the caller keeps its message.
inline status_t PostInvocation(BMessage* given, BMessage* own, BHandler* target, BHandler* fallback)
{
	BMessage* send = given != nullptr ? given : own;
	if (send == nullptr)
		return B_BAD_VALUE;
	if (target == nullptr)
		target = fallback;
	if (target == nullptr || target->Looper() == nullptr)
		return B_BAD_VALUE;
	return target->Looper()->PostMessage(send, target);
}

} // namespace platform

#endif
