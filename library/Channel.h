#ifndef KORVANE_CHANNEL_H
#define KORVANE_CHANNEL_H

#include <sys/types.h>

#include "Locker.h"
#include "SupportDefs.h"

class USBDevice;

// The way to one recorder: its USB device, the device lock under which one
// exchange runs from the command send to the reply read, and the three
// transfers of an exchange. NetMD owns it; every module that talks to the
// recorder is handed it, takes the lock (DeviceLock) and runs its exchange
// through Exchange. It knows nothing of what the commands mean.
class Channel
{
public:
	// Opens the raw device node; IsOpen says whether that worked.
	explicit Channel(const char* path);
	~Channel();

	bool IsOpen() const;
	// idVendor and idProduct; 0 while unopened.
	uint16 VendorID() const;
	uint16 ProductID() const;
	// True once a transfer failed because the recorder has gone; false
	// again after one succeeds.
	bool IsGone() const;

	// The device lock: recursive, held for one exchange at a time.
	BLocker* Lock() const { return fLock; }

	// The command send (0x41, 0x80): bytes moved, or negative.
	ssize_t Send(const uint8* command, uint16 length);
	// The length poll (0xC1, 0x01, 4 bytes): byte 2, the length of the
	// reply the recorder holds, 0 to 255; -1 when the transfer failed.
	int32 Poll();
	// The reply read (0xC1, 0x81) of length bytes into reply: bytes moved,
	// or negative. A read of length 0 is a transfer too.
	ssize_t Read(uint8* reply, uint16 length);

	Channel(const Channel&) = delete;
	Channel& operator=(const Channel&) = delete;

private:
	USBDevice* fDevice;
	BLocker* fLock;
};

#endif
