#ifndef KORVANE_PLATFORM_MESSAGE_FILTER_H
#define KORVANE_PLATFORM_MESSAGE_FILTER_H

#include "SupportDefs.h"

class BHandler;
class BMessage;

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

// Looks at a message before its handler does. A filter applies to the
// messages that match its delivery and source; for those the looper calls
// Filter(), which may let the message through (B_DISPATCH_MESSAGE), drop
// it (B_SKIP_MESSAGE) or change *target to another handler of the same
// looper.
class BMessageFilter
{
public:
	BMessageFilter(message_delivery delivery, message_source source);
	virtual ~BMessageFilter();

	// The base dispatches.
	virtual filter_result Filter(BMessage* message, BHandler** target);

	// Whether the filter applies to the message (delivery and source).
	bool AppliesTo(const BMessage* message) const;

	BMessageFilter(const BMessageFilter&) = delete;
	BMessageFilter& operator=(const BMessageFilter&) = delete;

private:
	friend class BHandler;

	message_delivery fDelivery;
	message_source fSource;
	BHandler* fOwner;
};

#endif
