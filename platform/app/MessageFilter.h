#ifndef KORVANE_PLATFORM_MESSAGE_FILTER_H
#define KORVANE_PLATFORM_MESSAGE_FILTER_H

#include "SupportDefs.h"

class BHandler;
class BLooper;
class BMessage;
class BMessageFilter;

enum filter_result {
	B_SKIP_MESSAGE = 0,
	B_DISPATCH_MESSAGE = 1,
};

// How a message came: dropped by the user or posted by the program. Every
// message of this platform is programmed.
enum message_delivery {
	B_ANY_DELIVERY,
	B_DROPPED_DELIVERY,
	B_PROGRAMMED_DELIVERY,
};

// Where a message came from. Every message of this platform is local.
enum message_source {
	B_ANY_SOURCE,
	B_REMOTE_SOURCE,
	B_LOCAL_SOURCE,
};

typedef filter_result (*filter_hook)(BMessage* message, BHandler** target, BMessageFilter* filter);

// Looks at a message before its handler does. A filter applies to the
// messages that match its delivery, source and command (when it has one);
// for those the looper calls Filter(), which may let the message through
// (B_DISPATCH_MESSAGE), drop it (B_SKIP_MESSAGE) or change *target to
// another handler of the same looper.
class BMessageFilter
{
public:
	// Applies to messages with this code only.
	explicit BMessageFilter(uint32 command, filter_hook hook = nullptr);
	BMessageFilter(message_delivery delivery, message_source source, filter_hook hook = nullptr);
	BMessageFilter(message_delivery delivery, message_source source, uint32 command,
	               filter_hook hook = nullptr);
	BMessageFilter(const BMessageFilter& other);
	virtual ~BMessageFilter();
	BMessageFilter& operator=(const BMessageFilter& other);

	// Called for messages the filter applies to when it has no hook; the
	// base dispatches.
	virtual filter_result Filter(BMessage* message, BHandler** target);

	message_delivery MessageDelivery() const;
	message_source MessageSource() const;
	uint32 Command() const;
	bool FiltersAnyCommand() const;
	// The looper of the handler the filter is attached to, or null.
	BLooper* Looper() const;

	// Whether the filter applies to the message (delivery, source, command).
	bool AppliesTo(const BMessage* message) const;
	// Calls the hook, or Filter() when there is none.
	filter_result Run(BMessage* message, BHandler** target);

private:
	friend class BHandler;
	friend class BLooper;

	message_delivery fDelivery;
	message_source fSource;
	uint32 fCommand;
	bool fAnyCommand;
	filter_hook fHook;
	BHandler* fOwner;
	BLooper* fCommonOwner;
};

#endif
