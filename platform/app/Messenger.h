#ifndef KORVANE_PLATFORM_MESSENGER_H
#define KORVANE_PLATFORM_MESSENGER_H

#include <memory>

#include "OS.h"
#include "SupportDefs.h"

class BHandler;
class BLooper;
class BMessage;

namespace platform
{
class LooperPort;
}

// An address for messages: a looper, or one handler of a looper. A
// messenger stays safe to use after its target has gone: it holds the
// target's queue, not the object, and every operation then fails. Copies
// are independent; one messenger may be used by several threads at once.
class BMessenger
{
public:
	// Invalid.
	BMessenger();
	// For the handler in its looper (looper null), or for a looper (handler
	// null, or the looper itself). The looper must
	// be alive during the construction. *result: B_OK, B_BAD_VALUE (no
	// handler and no looper, or a handler in no looper) or
	// B_MISMATCHED_VALUES (the handler belongs to another looper).
	BMessenger(const BHandler* handler, const BLooper* looper = nullptr,
	           status_t* result = nullptr);
	BMessenger(const BMessenger& other);
	BMessenger& operator=(const BMessenger& other);
	~BMessenger();

	// True while the target looper is alive.
	bool IsValid() const;

	// Queues a copy of the message (or a bare code) for the target. Waits
	// while the target's queue is full: without limit for
	// B_INFINITE_TIMEOUT, else up to timeout microseconds (B_WOULD_BLOCK
	// for 0, B_TIMED_OUT after a wait). B_BAD_PORT_ID once the target has
	// quit, also when it quits while the sender waits. A sender in the
	// target's own thread never waits (B_WOULD_BLOCK), as nobody could
	// empty the queue.
	status_t SendMessage(uint32 command, BHandler* replyTo = nullptr) const;
	status_t SendMessage(BMessage* message, BHandler* replyTo = nullptr,
	                     bigtime_t timeout = B_INFINITE_TIMEOUT) const;

	bool operator==(const BMessenger& other) const;
	bool operator!=(const BMessenger& other) const;

private:
	std::shared_ptr<platform::LooperPort> fPort;
	int32 fHandlerToken;
};

#endif
