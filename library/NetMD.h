#ifndef KORVANE_NETMD_H
#define KORVANE_NETMD_H

#include <vector>

#include "Locker.h"
#include "SupportDefs.h"
#include "netmd_track.h"

class Channel;
class MiniDisc;

// A recorder model: the idVendor and idProduct of its device descriptor.
struct netmd_model {
	uint16 vendor;
	uint16 product;
};

// One connected NetMD recorder: its channel (the USB device, the device lock
// under which every exchange with it runs, and the exchange itself) and its
// identity.
class NetMD
{
public:
	// Opens the raw device node (for example "/dev/bus/usb/001/002"); ask
	// GetStatus and IsSupported afterwards.
	explicit NetMD(const char* path);
	~NetMD();

	// 0 when the device opened, -1 when it did not.
	int32 GetStatus() const;
	// True for the supported Sony models; false on an unopened object.
	bool IsSupported() const;
	// True once an exchange failed because the recorder has gone (it was
	// unplugged); false again after a transfer succeeds.
	bool IsGone() const;

	// The supported models, in the order they are searched; what programs
	// that look for a recorder on the bus match against.
	static const std::vector<netmd_model>& SupportedModels();
	static bool IsSupportedModel(uint32 vendor, uint32 product);

	// A new disc object with the disc's title loaded; the caller deletes it
	// before this object.
	MiniDisc* GetDisc();
	BLocker* GetLock() const;
	// The recorder's channel, for DiscInfo, DiscEditor and the other
	// modules that talk to the recorder; it lives as long as this object.
	Channel* GetChannel() const { return fChannel; }

	void PrintHex(const unsigned char* data, uint32 length) const;

	// Transport. 0 once the reply was read, whatever the recorder answered;
	// -1 when the exchange failed.
	int32 PlayControl(char mode);
	int32 Play();
	int32 Stop();
	int32 Pause();
	int32 FForward();
	int32 Rewind();
	// FForward for direction '9', Rewind for any other; amount is unused.
	int32 Move(char direction, int64 amount);
	// Goes to the track numbered from 1.
	int32 MoveTo(int32 number);

	// Index of the current track counted from 0, or -1.
	int32 GetCurrentTrack();
	// Playback position; all fields 0 on failure.
	netmd_track GetPlaybackPosition();

	static constexpr char kPlayMode = 0x75;
	static constexpr char kPauseMode = 0x7D;
	static constexpr char kFForwardMode = 0x39;
	static constexpr char kRewindMode = 0x49;

	NetMD(const NetMD&) = delete;
	NetMD& operator=(const NetMD&) = delete;

private:
	Channel* fChannel;
	uint32 fVendorID;
	uint32 fProductID;
	int32 fStatus;
};

#endif
