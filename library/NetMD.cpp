#include "NetMD.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "DeviceLock.h"
#include "Exchange.h"
#include "MiniDisc.h"
#include "Printhex.h"

namespace
{

struct model {
	uint32 vendor;
	uint32 product;
};

// Searched in this order.
const model kSupportedModels[] = {
    {0x054C, 0x0086}, {0x054C, 0x0085}, {0x054C, 0x0084},
    {0x054C, 0x0081}, {0x054C, 0x0080}, {0x054C, 0x0075},
};

// Reply bytes the position query's users take: the track index at 36, the
// time at 38 to 40.
const int32 kTrackReplyLength = 37;
const int32 kPositionReplyLength = 41;

} // namespace

NetMD::NetMD(const char* path)
    : fDevice(new USBDevice(path)), fVendorID(0), fProductID(0), fStatus(-1), fLock(new BLocker())
{
	if (fDevice->InitCheck() != B_OK) {
		fprintf(stderr, "NetMD:\t\tCannot open and configure USB Device\n");
		fStatus = -1;
		return;
	}
	fVendorID = fDevice->VendorID() & 0xFFFF;
	fProductID = fDevice->ProductID() & 0xFFFF;
	fStatus = 0;
}

NetMD::~NetMD()
{
	delete fLock;
	delete fDevice;
}

int32 NetMD::GetStatus() const
{
	return fStatus;
}

bool NetMD::IsSupported() const
{
	for (const model& entry : kSupportedModels) {
		if (entry.vendor == fVendorID && entry.product == fProductID)
			return true;
	}
	return false;
}

MiniDisc* NetMD::GetDisc()
{
	return new MiniDisc(fDevice, fLock);
}

BLocker* NetMD::GetLock() const
{
	return fLock;
}

void NetMD::PrintHex(const unsigned char* data, uint32 length) const
{
	Printhex(data, length);
}

int32 NetMD::PollLength() const
{
	// The transport operations read the length as signed: 0x80 and up is a
	// negative, hence invalid, length.
	return static_cast<int8>(Exchange::Poll(fDevice));
}

int32 NetMD::PlayControl(char mode)
{
	DeviceLock lock(fLock);
	if (!lock.Held())
		return -1;

	const uint8 command[] = {0x00, 0x18, 0xC3, 0xFF, static_cast<uint8>(mode), 0x00, 0x00, 0x00};
	Exchange::Send(fDevice, command, sizeof(command));

	int32 length = PollLength();
	if (length <= 0) {
		fprintf(stderr, "PlayControl:\tInvalid size\n");
		return -1;
	}

	std::vector<uint8> reply(length);
	Exchange::Read(fDevice, reply.data(), length);
	printf("PlayControl:\tReply follows:");
	Printhex(reply.data(), length);
	printf("\n");
	fflush(stdout);
	return 0;
}

int32 NetMD::Play()
{
	return PlayControl(kPlayMode);
}

int32 NetMD::Pause()
{
	return PlayControl(kPauseMode);
}

int32 NetMD::FForward()
{
	return PlayControl(kFForwardMode);
}

int32 NetMD::Rewind()
{
	return PlayControl(kRewindMode);
}

int32 NetMD::Stop()
{
	DeviceLock lock(fLock);
	if (!lock.Held())
		return -1;

	const uint8 command[] = {0x00, 0x18, 0xC5, 0xFF, 0x00, 0x00, 0x00, 0x00};
	if (Exchange::Send(fDevice, command, sizeof(command)) < 0) {
		fprintf(stderr, "Stop:\tError sending to device\n");
		return -1;
	}

	int32 length = PollLength();
	if (length <= 0) {
		fprintf(stderr, "Stop:\tInvalid size\n");
		return -1;
	}

	std::vector<uint8> reply(length);
	Exchange::Read(fDevice, reply.data(), length);
	return 0;
}

int32 NetMD::Move(char direction, int64)
{
	if (direction == kFForwardMode)
		return FForward();
	return Rewind();
}

int32 NetMD::MoveTo(int32 number)
{
	DeviceLock lock(fLock);
	if (!lock.Held())
		return -1;

	// Only the low 8 bits of the index travel; computed unsigned so that no
	// number overflows.
	const uint8 index = static_cast<uint8>(static_cast<uint32>(number) - 1u);
	const uint8 command[] = {0x00, 0x18, 0x50, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, index};
	if (Exchange::Send(fDevice, command, sizeof(command)) < 0) {
		fprintf(stderr, "MoveTo:\tBad return code");
		return -1;
	}

	int32 length = PollLength();
	if (length <= 0) {
		fprintf(stderr, "MoveTo:\tInvalid size\n");
		return -1;
	}

	std::vector<uint8> reply(length);
	Exchange::Read(fDevice, reply.data(), length);
	return 0;
}

bool NetMD::QueryPosition(unsigned char* reply, int32 needed)
{
	static const uint8 kCommand[] = {0x00, 0x18, 0x09, 0x80, 0x01, 0x04, 0x30, 0x88, 0x02, 0x00,
	                                 0x30, 0x88, 0x05, 0x00, 0x30, 0x00, 0x03, 0x00, 0x30, 0x00,
	                                 0x02, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
	Exchange::Send(fDevice, kCommand, sizeof(kCommand));

	int32 length = PollLength();
	if (length <= 0)
		return false;

	// The whole reply is read even when it is too short, so that the
	// recorder does not keep it.
	std::vector<uint8> buffer(length);
	ssize_t moved = Exchange::Read(fDevice, buffer.data(), length);
	if (length < needed || moved < needed)
		return false;
	std::copy(buffer.begin(), buffer.begin() + needed, reply);
	return true;
}

int32 NetMD::GetCurrentTrack()
{
	DeviceLock lock(fLock);
	if (!lock.Held())
		return -1;

	uint8 reply[kTrackReplyLength];
	if (!QueryPosition(reply, kTrackReplyLength))
		return -1;
	return static_cast<int8>(reply[36]);
}

netmd_track NetMD::GetPlaybackPosition()
{
	netmd_track position = {0, 0, 0};
	DeviceLock lock(fLock);
	if (!lock.Held())
		return position;

	uint8 reply[kPositionReplyLength];
	if (!QueryPosition(reply, kPositionReplyLength))
		return position;
	position.minute = Exchange::FromBCD(reply[38]);
	position.second = Exchange::FromBCD(reply[39]);
	position.frame = Exchange::FromBCD(reply[40]);
	return position;
}
