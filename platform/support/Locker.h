#ifndef KORVANE_PLATFORM_LOCKER_H
#define KORVANE_PLATFORM_LOCKER_H

#include <atomic>
#include <mutex>
#include <thread>

#include "SupportDefs.h"

// A recursive lock that knows which thread holds it, so a caller can ask
// whether it is the holder before giving a level back.
class BLocker
{
public:
	BLocker();
	explicit BLocker(const char* name);
	virtual ~BLocker();

	// Blocks until the calling thread holds the lock; true then.
	bool Lock();
	// Gives up one level of holding; ignored from a thread that does not hold it.
	void Unlock();
	// True when the calling thread holds the lock.
	bool IsLocked() const;
	// How many levels the holder has taken; 0 when free.
	int32 CountLocks() const;

	BLocker(const BLocker&) = delete;
	BLocker& operator=(const BLocker&) = delete;

private:
	std::recursive_mutex fMutex;
	std::atomic<std::thread::id> fOwner;
	int32 fCount;
};

#endif
