/*
 * Provides a looper's recursive lock and message queue, plus the registry that turns a BLooper
 * address into its port without touching the object. Lock, queue and liveness share fMutex, and
 * callers hold the port by shared_ptr, so a waiting thread still has valid state after the looper
 * is deleted. A looper ends in a fixed order: LooperRegistry::Retire hides it from other threads,
 * Close fails waiters and drops the queue, ReleaseAll frees the lock, and Forget removes the last
 * entry.
 */
#include "LooperPort.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "Message.h"

namespace platform
{

namespace
{

std::atomic<uint64> gNextSerial{1};

// Waits on condition until done() or the timeout; false on timeout.
template <typename Done>
bool WaitFor(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
             bigtime_t timeout, Done done)
{
	if (timeout == B_INFINITE_TIMEOUT) {
		condition.wait(lock, done);
		return true;
	}
	return condition.wait_for(lock, std::chrono::microseconds(std::max<bigtime_t>(timeout, 0)),
	                          done);
}

} // namespace

// A capacity of 0 or less becomes 1, since Push would otherwise find the queue full forever.
LooperPort::LooperPort(BLooper* looper, int32 capacity)
    : fLooper(looper), fCapacity(static_cast<size_t>(std::max<int32>(capacity, 1))),
      fSerial(gNextSerial++), fAlive(true), fRetiring(false), fOwner(0), fCount(0), fThread(-1),
      fLoopEnded(false), fIsWindow(false)
{
}

LooperPort::~LooperPort()
{
	for (BMessage* message : fQueue)
		delete message;
}

status_t LooperPort::Lock(bigtime_t timeout)
{
	thread_id me = find_thread(nullptr);
	std::unique_lock<std::mutex> lock(fMutex);
	// The holder may nest further even after Close, so code run during deletion can still lock the
	// looper; other threads then get B_BAD_VALUE.
	if (fOwner == me && (fAlive || fRetiring)) {
		++fCount;
		return B_OK;
	}
	if (!fAlive)
		return B_BAD_VALUE;
	if (!WaitFor(fLockFree, lock, timeout, [&] { return fOwner == 0 || !fAlive; }))
		return B_TIMED_OUT;
	if (!fAlive)
		return B_BAD_VALUE;
	fOwner = me;
	fCount = 1;
	return B_OK;
}

void LooperPort::Unlock()
{
	thread_id me = find_thread(nullptr);
	std::lock_guard<std::mutex> lock(fMutex);
	if (fOwner != me)
		return;
	if (--fCount == 0) {
		fOwner = 0;
		fLockFree.notify_one();
	}
}

bool LooperPort::IsLockedByCaller() const
{
	thread_id me = find_thread(nullptr);
	std::lock_guard<std::mutex> lock(fMutex);
	return fOwner == me;
}

int32 LooperPort::CountLocks() const
{
	thread_id me = find_thread(nullptr);
	std::lock_guard<std::mutex> lock(fMutex);
	return fOwner == me ? fCount : 0;
}

// Drops every level at once: a holder three deep gets 3 back and the lock is free, where Unlock
// would need three calls.
int32 LooperPort::ReleaseAll()
{
	thread_id me = find_thread(nullptr);
	std::lock_guard<std::mutex> lock(fMutex);
	if (fOwner != me)
		return 0;
	int32 levels = fCount;
	fCount = 0;
	fOwner = 0;
	fLockFree.notify_one();
	return levels;
}

status_t LooperPort::Push(BMessage* message, bigtime_t timeout)
{
	// Read before fMutex is taken, because Thread() takes the same non-recursive mutex.
	bool ownThread = find_thread(nullptr) == Thread();
	std::unique_lock<std::mutex> lock(fMutex);
	if (!fAlive)
		return B_BAD_PORT_ID;
	if (fQueue.size() >= fCapacity) {
		// The looper's own thread is the one that empties the queue, so waiting here would block
		// it forever. On any failure the message still belongs to the caller.
		if (timeout == 0 || ownThread)
			return B_WOULD_BLOCK;
		if (!WaitFor(fNotFull, lock, timeout, [&] { return !fAlive || fQueue.size() < fCapacity; }))
			return B_TIMED_OUT;
		if (!fAlive)
			return B_BAD_PORT_ID;
	}
	fQueue.push_back(message);
	fNotEmpty.notify_one();
	return B_OK;
}

void LooperPort::PushQuit()
{
	std::lock_guard<std::mutex> lock(fMutex);
	if (!fAlive)
		return;
	// The null marker skips the capacity check, so a quit gets in even when the queue is full, and
	// messages queued earlier come out first.
	fQueue.push_back(nullptr);
	fNotEmpty.notify_one();
}

BMessage* LooperPort::Next()
{
	std::unique_lock<std::mutex> lock(fMutex);
	fNotEmpty.wait(lock, [&] { return !fAlive || !fQueue.empty(); });
	// Closing wins over queued messages; like the quit marker, it makes Next return null, which
	// ends BLooper::Loop.
	if (!fAlive)
		return nullptr;
	BMessage* message = fQueue.front();
	fQueue.pop_front();
	fNotFull.notify_one();
	return message;
}

void LooperPort::Close()
{
	std::deque<BMessage*> dropped;
	{
		std::lock_guard<std::mutex> lock(fMutex);
		if (!fAlive)
			return;
		fAlive = false;
		fRetiring = true;
		dropped.swap(fQueue);
		fLockFree.notify_all();
		fNotEmpty.notify_all();
		fNotFull.notify_all();
	}
	for (BMessage* message : dropped)
		delete message;
}

bool LooperPort::IsAlive() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return fAlive;
}

void LooperPort::SetThread(thread_id thread)
{
	std::lock_guard<std::mutex> lock(fMutex);
	fThread = thread;
	fLoopEnded = false;
}

thread_id LooperPort::Thread() const
{
	std::lock_guard<std::mutex> lock(fMutex);
	return fThread;
}

void LooperPort::SetLoopEnded()
{
	std::lock_guard<std::mutex> lock(fMutex);
	fLoopEnded = true;
	fLoopDone.notify_all();
}

void LooperPort::WaitLoopEnded()
{
	std::unique_lock<std::mutex> lock(fMutex);
	// The flag makes this return at once if the loop ended before the wait began.
	fLoopDone.wait(lock, [&] { return fLoopEnded; });
}

namespace
{

// An address sits in live until Retire moves it to retiring, where it stays until Forget.
struct Registry {
	std::mutex mutex;
	std::map<const BLooper*, std::shared_ptr<LooperPort>> live;
	std::map<const BLooper*, std::shared_ptr<LooperPort>> retiring;
};

Registry& TheRegistry()
{
	// Never destroyed: loopers may outlive static destruction at exit.
	static Registry* registry = new Registry;
	return *registry;
}

} // namespace

void LooperRegistry::Add(BLooper* looper, const std::shared_ptr<LooperPort>& port)
{
	Registry& registry = TheRegistry();
	std::lock_guard<std::mutex> lock(registry.mutex);
	registry.live[looper] = port;
}

void LooperRegistry::Retire(BLooper* looper)
{
	Registry& registry = TheRegistry();
	std::lock_guard<std::mutex> lock(registry.mutex);
	auto it = registry.live.find(looper);
	if (it == registry.live.end())
		return;
	registry.retiring[looper] = it->second;
	registry.live.erase(it);
}

void LooperRegistry::Forget(BLooper* looper)
{
	Registry& registry = TheRegistry();
	std::lock_guard<std::mutex> lock(registry.mutex);
	registry.retiring.erase(looper);
}

std::shared_ptr<LooperPort> LooperRegistry::Find(const BLooper* looper)
{
	Registry& registry = TheRegistry();
	std::shared_ptr<LooperPort> port;
	{
		std::lock_guard<std::mutex> lock(registry.mutex);
		auto it = registry.live.find(looper);
		if (it != registry.live.end())
			return it->second;
		it = registry.retiring.find(looper);
		if (it == registry.retiring.end())
			return nullptr;
		port = it->second;
	}
	// A retiring looper is found by the thread holding its lock and by no other, which lets
	// destructors still use Lock and Unlock.
	return port->IsLockedByCaller() ? port : nullptr;
}

std::vector<std::shared_ptr<LooperPort>> LooperRegistry::Windows()
{
	Registry& registry = TheRegistry();
	std::vector<std::shared_ptr<LooperPort>> windows;
	{
		std::lock_guard<std::mutex> lock(registry.mutex);
		for (auto& [looper, port] : registry.live) {
			if (port->IsWindow())
				windows.push_back(port);
		}
	}
	// The map is ordered by address; serials rise with construction, so this puts the oldest
	// window first.
	std::sort(windows.begin(), windows.end(),
	          [](const auto& a, const auto& b) { return a->Serial() < b->Serial(); });
	return windows;
}

} // namespace platform
