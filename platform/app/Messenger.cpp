/*
 * Sends messages through the looper's shared port instead of the looper object, so a messenger can
 * outlive its target. Construction settles the port and a handler token once; each send stamps
 * that token and the reply token on a private copy and pushes it to the port.
 */
#include "Messenger.h"

#include "Handler.h"
#include "Looper.h"
#include "LooperPort.h"
#include "Message.h"

using platform::LooperPort;

BMessenger::BMessenger() : fHandlerToken(0) {}

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
    : fHandlerToken(0)
{
	status_t status = B_OK;
	const BLooper* target = looper;
	if (handler != nullptr) {
		const BLooper* owner = handler->Looper();
		if (owner == nullptr)
			status = B_BAD_VALUE;
		else if (looper != nullptr && looper != owner)
			status = B_MISMATCHED_VALUES;
		else {
			target = owner;
			// Token 0 addresses the looper itself, so a messenger built with the looper as its own
			// handler equals one built from the looper alone.
			if (handler != owner)
				fHandlerToken = handler->Token();
		}
	} else if (looper == nullptr) {
		status = B_BAD_VALUE;
	}
	if (status == B_OK)
		fPort = target->fPort;
	else
		fHandlerToken = 0;
	if (result != nullptr)
		*result = status;
}

BMessenger::BMessenger(const BMessenger& other) = default;

BMessenger& BMessenger::operator=(const BMessenger& other) = default;

BMessenger::~BMessenger() = default;

bool BMessenger::IsValid() const
{
	return fPort != nullptr && fPort->IsAlive();
}

status_t BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
	BMessage message(command);
	return SendMessage(&message, replyTo);
}

status_t BMessenger::SendMessage(BMessage* message, BHandler* replyTo, bigtime_t timeout) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	if (fPort == nullptr)
		return B_BAD_PORT_ID;
	auto* copy = new BMessage(*message);
	copy->fTargetToken = fHandlerToken;
	copy->fReplyToken = replyTo != nullptr ? replyTo->Token() : 0;
	// The port takes the copy over only on B_OK; after any other status it is still ours to
	// delete. The caller keeps its own message either way.
	status_t status = fPort->Push(copy, timeout);
	if (status != B_OK)
		delete copy;
	return status;
}

bool BMessenger::operator==(const BMessenger& other) const
{
	return fPort == other.fPort && fHandlerToken == other.fHandlerToken;
}

bool BMessenger::operator!=(const BMessenger& other) const
{
	return !(*this == other);
}
