#ifndef KORVANE_PLATFORM_LOOPER_PORT_H
#define KORVANE_PLATFORM_LOOPER_PORT_H

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "OS.h"
#include "SupportDefs.h"

class BLooper;
class BMessage;

namespace platform
{

// The part of a looper that outlives it: its lock, its message queue and
// whether it is alive. Loopers, messengers and the registry share it, so
// that a stale pointer or a messenger never reaches freed memory.
//
// One mutex guards the lock state and the queue; waiters are woken while
// it is held, so a woken looper cannot be deleted under its waker.
class LooperPort
{
public:
	LooperPort(BLooper* looper, int32 capacity);
	~LooperPort();

	// The looper's lock: recursive per thread. B_BAD_VALUE once the looper
	// is gone (also for a caller that waited), B_TIMED_OUT after timeout.
	// The thread that holds the lock while the looper is being deleted may
	// still take it again (retiring: the destructors may lock).
	status_t Lock(bigtime_t timeout);
	void Unlock();
	bool IsLockedByCaller() const;
	int32 CountLocks() const;
	// Gives up every level the caller holds; returns how many.
	int32 ReleaseAll();

	// Queues the message, taking it over on B_OK. Waits while the queue is
	// full for up to timeout (B_INFINITE_TIMEOUT: without limit; 0 or a
	// caller in the looper's own thread: not at all, B_WOULD_BLOCK).
	// B_BAD_PORT_ID once closed.
	status_t Push(BMessage* message, bigtime_t timeout);
	// Queues the quit behind the waiting messages, beyond the capacity.
	void PushQuit();
	// The next message, waiting for one; null for the quit or once closed.
	BMessage* Next();

	// Marks the looper gone, deletes the waiting messages and wakes every
	// waiter. The caller must hold the lock.
	void Close();
	bool IsAlive() const;
	// The looper; only meaningful while alive.
	BLooper* Looper() const { return fLooper; }

	// Set by BApplication::Run/the looper thread and by its end.
	void SetThread(thread_id thread);
	thread_id Thread() const;
	void SetLoopEnded();
	void WaitLoopEnded();

	void MarkAsWindow() { fIsWindow.store(true); }
	bool IsWindow() const { return fIsWindow.load(); }
	uint64 Serial() const { return fSerial; }

	LooperPort(const LooperPort&) = delete;
	LooperPort& operator=(const LooperPort&) = delete;

private:
	BLooper* const fLooper;
	const size_t fCapacity;
	const uint64 fSerial;

	mutable std::mutex fMutex;
	std::condition_variable fLockFree;
	std::condition_variable fNotEmpty;
	std::condition_variable fNotFull;
	std::condition_variable fLoopDone;
	bool fAlive;
	bool fRetiring;
	thread_id fOwner;
	int32 fCount;
	// Null entries are quit requests.
	std::deque<BMessage*> fQueue;
	thread_id fThread;
	bool fLoopEnded;
	std::atomic<bool> fIsWindow;
};

// The registry of live loopers.
class LooperRegistry
{
public:
	static void Add(BLooper* looper, const std::shared_ptr<LooperPort>& port);
	// Moves the looper from the live list to the retiring one.
	static void Retire(BLooper* looper);
	// Forgets a retired looper once it has been deleted.
	static void Forget(BLooper* looper);
	// The port of a live looper, or of a retiring looper whose lock the
	// caller holds; null otherwise.
	static std::shared_ptr<LooperPort> Find(const BLooper* looper);
	// The live windows, oldest first.
	static std::vector<std::shared_ptr<LooperPort>> Windows();
};

} // namespace platform

#endif
