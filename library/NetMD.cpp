#include "NetMD.h"

#include <cstdio>
#include <vector>

#include "DeviceLock.h"
#include "Exchange.h"
#include "MiniDisc.h"
#include "Printhex.h"

namespace
{

// The position query's users need the reply up to the byte they take.
const size_t kTrackReplyLength = Exchange::kPositionTrackByte + 1;
const size_t kPositionReplyLength = Exchange::kPositionFrameByte + 1;

// The playback exchanges poll by themselves and read byte 2 as signed, so
// that 0x80 and up is a negative, hence invalid, length.
Exchange Direct(USBDevice* device)
{
	return Exchange(device, [device] { return static_cast<int8>(Exchange::Poll(device)); });
}

// The position query; false unless the reply holds needed bytes.
bool QueryPosition(USBDevice* device, std::vector<uint8>& reply, size_t needed)
{
	static const uint8 kCommand[] = {0x00, 0x18, 0x09, 0x80, 0x01, 0x04, 0x30, 0x88, 0x02, 0x00,
	                                 0x30, 0x88, 0x05, 0x00, 0x30, 0x00, 0x03, 0x00, 0x30, 0x00,
	                                 0x02, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
	// The whole reply is read even when it is too short, so that the
	// recorder does not keep it.
	const ssize_t moved = Direct(device).Query(
	    kCommand, sizeof(kCommand), {nullptr, Exchange::Refuse::kEmpty, nullptr, nullptr}, reply);
	return moved >= static_cast<ssize_t>(needed);
}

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
	return IsSupportedModel(fVendorID, fProductID);
}

const std::vector<netmd_model>& NetMD::SupportedModels()
{
	// Searched in this order; built on first use, so that a caller's static
	// initialiser finds it ready.
	static const std::vector<netmd_model> models = {
	    {0x054C, 0x0086}, {0x054C, 0x0085}, {0x054C, 0x0084},
	    {0x054C, 0x0081}, {0x054C, 0x0080}, {0x054C, 0x0075},
	};
	return models;
}

bool NetMD::IsSupportedModel(uint32 vendor, uint32 product)
{
	for (const netmd_model& entry : SupportedModels()) {
		if (entry.vendor == vendor && entry.product == product)
			return true;
	}
	return false;
}

bool NetMD::IsGone() const
{
	return fDevice->IsGone();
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

int32 NetMD::PlayControl(char mode)
{
	DeviceLock lock(fLock);
	if (!lock.Held())
		return -1;

	const uint8 command[] = {0x00, 0x18, 0xC3, 0xFF, static_cast<uint8>(mode), 0x00, 0x00, 0x00};
	std::vector<uint8> reply;
	if (Direct(fDevice).Query(
	        command, sizeof(command),
	        {nullptr, Exchange::Refuse::kEmpty, "PlayControl:\tInvalid size\n", nullptr},
	        reply) < 0)
		return -1;

	printf("PlayControl:\tReply follows:");
	Printhex(reply.data(), static_cast<uint32>(reply.size()));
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
	std::vector<uint8> reply;
	return Direct(fDevice).Query(command, sizeof(command),
	                             {"Stop:\tError sending to device\n", Exchange::Refuse::kEmpty,
	                              "Stop:\tInvalid size\n", nullptr},
	                             reply) < 0
	           ? -1
	           : 0;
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
	std::vector<uint8> reply;
	return Direct(fDevice).Query(command, sizeof(command),
	                             {"MoveTo:\tBad return code", Exchange::Refuse::kEmpty,
	                              "MoveTo:\tInvalid size\n", nullptr},
	                             reply) < 0
	           ? -1
	           : 0;
}

int32 NetMD::GetCurrentTrack()
{
	DeviceLock lock(fLock);
	if (!lock.Held())
		return -1;

	std::vector<uint8> reply;
	if (!QueryPosition(fDevice, reply, kTrackReplyLength))
		return -1;
	return static_cast<int8>(reply[Exchange::kPositionTrackByte]);
}

netmd_track NetMD::GetPlaybackPosition()
{
	netmd_track position = {0, 0, 0};
	DeviceLock lock(fLock);
	if (!lock.Held())
		return position;

	std::vector<uint8> reply;
	if (!QueryPosition(fDevice, reply, kPositionReplyLength))
		return position;
	position.minute = Exchange::FromBCD(reply[Exchange::kPositionMinuteByte]);
	position.second = Exchange::FromBCD(reply[Exchange::kPositionSecondByte]);
	position.frame = Exchange::FromBCD(reply[Exchange::kPositionFrameByte]);
	return position;
}
