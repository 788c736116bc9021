#ifndef KORVANE_PLATFORM_LOOPER_H
#define KORVANE_PLATFORM_LOOPER_H

#include <atomic>
#include <memory>
#include <vector>

#include "AppDefs.h"
#include "Handler.h"
#include "List.h"
#include "OS.h"
#include "SupportDefs.h"

class BMessage;

namespace platform
{
class LooperPort;
}

// A message queue with a thread that takes the messages one at a time and
// dispatches them, with the looper locked, to their target handlers.
//
// Lifetime. A looper whose thread runs is deleted by the platform when it
// quits, in its own thread, with its lock held. Every live looper is
// listed in a registry; Lock() checks the registry before touching the
// object, so it fails (returns false) for a looper that has quit or been
// deleted, even through a stale pointer. (A new looper that happens to be
// made at a freed one's address is a different object with the same
// pointer; hold a BMessenger to tell them apart.)
//
// Dispatch of one message, in the looper's thread with the looper locked:
// the target is the handler the message names (a message for a handler
// that is gone or belongs to another looper is dropped), or the looper
// itself; the target's filters run, each of which may skip the message or
// change the target; then DispatchMessage(message, target). CurrentMessage() is
// the message meanwhile; the looper deletes it afterwards.
class BLooper : public BHandler
{
public:
	BLooper(const char* name = nullptr, int32 priority = B_NORMAL_PRIORITY,
	        int32 portCapacity = B_LOOPER_PORT_DEFAULT_CAPACITY);
	~BLooper() override;

	// Queue a copy of the message, or a bare code, without waiting. The
	// target handler must belong to this looper (B_MISMATCHED_VALUES
	// otherwise); null is the looper itself. B_WOULD_BLOCK when the
	// queue is full, B_BAD_PORT_ID when the looper has quit. Messages
	// posted before the thread runs wait in the queue.
	status_t PostMessage(uint32 command);
	status_t PostMessage(BMessage* message);
	status_t PostMessage(uint32 command, BHandler* handler, BHandler* replyTo = nullptr);
	status_t PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo = nullptr);

	// Hands one message to its handler. The base answers B_QUIT_REQUESTED
	// addressed to the looper by asking QuitRequested() and quitting on
	// true; every other message goes to handler->MessageReceived().
	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	void MessageReceived(BMessage* message) override;
	// The message being dispatched, or null outside a dispatch. Owned by
	// the looper.
	BMessage* CurrentMessage() const;

	void AddHandler(BHandler* handler);
	bool RemoveHandler(BHandler* handler);

	// Starts the looper's thread, named after the looper, and returns its
	// id; a second call returns the same id. The looper must be locked by
	// the caller or by nobody.
	virtual thread_id Run();

	// Ends the looper. From its own thread: does not return; the thread
	// ends and the platform deletes the looper. From another thread: takes
	// the lock if the caller does not hold it, posts the quit behind the
	// messages already queued, gives every level of the caller's lock up
	// and waits until the looper has been deleted. A looper whose thread
	// never ran is deleted at once.
	virtual void Quit();
	// Asked on B_QUIT_REQUESTED; true lets the looper quit. The base says true.
	virtual bool QuitRequested();

	// Recursive. False, without touching the object, once the looper has
	// quit or been deleted (also when it goes while the caller waits).
	bool Lock();
	void Unlock();
	// B_OK, B_TIMED_OUT, or B_BAD_VALUE when the looper is gone.
	status_t LockWithTimeout(bigtime_t timeout);
	// True when the calling thread holds the lock.
	bool IsLocked() const;

	// The looper's thread, or -1 before it runs.
	thread_id Thread() const;

protected:
	// Takes and dispatches messages in the calling thread until the looper
	// quits; returns then (it does not delete the looper). After a Quit()
	// in the calling thread it returns with the lock still held. Run() uses it in
	// the looper's own thread; BApplication::Run() in the calling thread.
	void Loop();

	// Called in the looper's thread, with the looper locked, after it has
	// left the registry and before it is deleted: the last moment at which
	// the whole object (the derived classes' parts too) still exists. A
	// window closes its display side here.
	virtual void WillQuit();

	// Windows mark themselves so the application can find them
	// (BApplication::CountWindows, quitting, activating the main window).
	void MarkAsWindow();

private:
	friend class BApplication;
	friend class BHandler;
	friend class BMessenger;

	status_t Post(BMessage* message, int32 targetToken, int32 replyToken);
	void DispatchOne(BMessage* message);
	BHandler* ResolveTarget(int32 token) const;
	bool RunFilters(BList* filters, BMessage* message, BHandler** target);
	// Takes the looper out of the registry and closes its queue; idempotent.
	void Retire();
	// The looper thread's body: Loop(), then WillQuit and deletion.
	static status_t ThreadEntry(void* looper);

	std::shared_ptr<platform::LooperPort> fPort;
	std::vector<BHandler*> fHandlers;
	BMessage* fCurrentMessage;
	thread_id fThread;
	int32 fPriority;
	bool fRunCalled;
	std::atomic<bool> fOwnThreadQuits;
};

#endif
