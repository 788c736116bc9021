/*
 * Pairs a recursive mutex with the holder's thread id and depth, both changed only while the mutex
 * is held.
 */
#include "Locker.h"

BLocker::BLocker() : fOwner(std::thread::id()), fCount(0) {}

BLocker::BLocker(const char*) : BLocker() {}

BLocker::~BLocker() = default;

bool BLocker::Lock()
{
	fMutex.lock();
	fOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
	++fCount;
	return true;
}

void BLocker::Unlock()
{
	if (!IsLocked())
		return;
	// The owner is cleared before the mutex is released; afterwards, the store could wipe out the
	// next holder's id.
	if (--fCount == 0)
		fOwner.store(std::thread::id(), std::memory_order_relaxed);
	fMutex.unlock();
}

bool BLocker::IsLocked() const
{
	// Relaxed order is enough, since a thread only looks for its own id, which it alone stores.
	return fOwner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

int32 BLocker::CountLocks() const
{
	return IsLocked() ? fCount : 0;
}
