#ifndef KORVANE_PLATFORM_AUTOLOCK_H
#define KORVANE_PLATFORM_AUTOLOCK_H

#include "Locker.h"

// Holds a BLocker for the lifetime of the object.
class BAutolock
{
public:
	explicit BAutolock(BLocker& locker) : fLocker(locker), fLocked(locker.Lock()) {}
	~BAutolock()
	{
		if (fLocked)
			fLocker.Unlock();
	}

	bool IsLocked() const { return fLocked; }

	BAutolock(const BAutolock&) = delete;
	BAutolock& operator=(const BAutolock&) = delete;

private:
	BLocker& fLocker;
	bool fLocked;
};

#endif
