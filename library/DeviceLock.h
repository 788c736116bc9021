#ifndef KORVANE_DEVICE_LOCK_H
#define KORVANE_DEVICE_LOCK_H

#include "Locker.h"

// Holds the device lock for one exchange. Every way out of an operation
// gives the level back exactly once, and only from the thread holding it.
class DeviceLock
{
public:
	explicit DeviceLock(BLocker* lock) : fLock(lock), fHeld(lock != nullptr && lock->Lock()) {}
	~DeviceLock()
	{
		if (fHeld && fLock->IsLocked())
			fLock->Unlock();
	}

	bool Held() const { return fHeld; }

	DeviceLock(const DeviceLock&) = delete;
	DeviceLock& operator=(const DeviceLock&) = delete;

private:
	BLocker* fLock;
	bool fHeld;
};

#endif
