#ifndef KORVANE_PLATFORM_HANDLER_H
#define KORVANE_PLATFORM_HANDLER_H

#include <string>

#include "List.h"
#include "SupportDefs.h"

class BLooper;
class BMessage;
class BMessageFilter;

// Something that receives messages in a looper's thread. A handler belongs
// to at most one looper (BLooper::AddHandler); a looper is its own handler.
//
// Every handler has a token, unique in the process and never reused, by
// which messages name their target: the looper resolves it when the
// message is dispatched, so a message for a handler that has gone is
// dropped, never delivered to freed memory.
class BHandler
{
public:
	explicit BHandler(const char* name = nullptr);
	virtual ~BHandler();

	// Called in the looper's thread, with the looper locked, for each
	// message the looper dispatches to this handler. The base drops it.
	virtual void MessageReceived(BMessage* message);

	// The looper this handler belongs to, or null.
	BLooper* Looper() const;

	const char* Name() const;

	// Filters run, in the order added, on each message dispatched to this
	// handler, before MessageReceived.
	// The handler owns its filters and deletes those still attached when
	// it is deleted. A filter belongs to one handler at a time: AddFilter
	// ignores a null filter or one attached elsewhere.
	virtual void AddFilter(BMessageFilter* filter);
	// Detaches the filter; true when it was attached to this handler.
	virtual bool RemoveFilter(BMessageFilter* filter);
	// The attached filters (BMessageFilter*), or null when there are none.
	BList* FilterList();

	// Locks the handler's looper; false when there is none or it has gone.
	bool LockLooper();
	void UnlockLooper();

	// The token that messages carry to name this handler.
	int32 Token() const;

	BHandler(const BHandler&) = delete;
	BHandler& operator=(const BHandler&) = delete;

private:
	friend class BLooper;

	std::string fName;
	BLooper* fLooper;
	BList* fFilters;
	int32 fToken;
};

#endif
