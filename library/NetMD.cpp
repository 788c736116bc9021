#include "NetMD.h"

#include <vector>

#include "Channel.h"
#include "CommandBytes.h"
#include "DeviceLock.h"
#include "Exchange.h"
#include "Log.h"
#include "MiniDisc.h"
#include "Printhex.h"

namespace
{

// The position query's users need the reply up to the byte they take.
const size_t kTrackReplyLength = Exchange::kPositionTrackByte + 1;
const size_t kPositionReplyLength = Exchange::kPositionFrameByte + 1;

// The playback exchanges read the poll's length byte as signed, so that
// 0x80 and up is a negative, hence invalid, length.
ssize_t Transport(Channel& channel, const std::vector<uint8>& command, const Exchange::Steps& steps,
                  std::vector<uint8>& reply)
{
	return Exchange(channel, Exchange::Length::kSigned)
	    .Query(command.data(), static_cast<uint16>(command.size()), steps, reply);
}

// The position query; false unless the reply holds needed bytes.
bool QueryPosition(Channel& channel, std::vector<uint8>& reply, size_t needed)
{
	// The whole reply is read even when it is too short, so that the
	// recorder does not keep it.
	const ssize_t moved = Transport(channel, CommandBytes::PlaybackPosition(),
	                                {nullptr, Exchange::Refuse::kEmpty, nullptr, nullptr}, reply);
	return moved >= static_cast<ssize_t>(needed) && !Exchange::IsRefusal(reply, moved);
}

} // namespace

NetMD::NetMD(const char* path)
    : fChannel(new Channel(path)), fVendorID(0), fProductID(0), fStatus(-1)
{
	if (!fChannel->IsOpen()) {
		Log::Write(KORVANE_LOG_ERROR, "NetMD:\t\tCannot open and configure USB Device\n");
		fStatus = -1;
		return;
	}
	fVendorID = fChannel->VendorID() & 0xFFFF;
	fProductID = fChannel->ProductID() & 0xFFFF;
	fStatus = 0;
}

NetMD::~NetMD()
{
	delete fChannel;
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
	return fChannel->IsGone();
}

MiniDisc* NetMD::GetDisc()
{
	return new MiniDisc(fChannel);
}

BLocker* NetMD::GetLock() const
{
	return fChannel->Lock();
}

void NetMD::PrintHex(const unsigned char* data, uint32 length) const
{
	Printhex(data, length);
}

int32 NetMD::PlayControl(char mode)
{
	DeviceLock lock(fChannel->Lock());
	if (!lock.Held())
		return -1;

	std::vector<uint8> reply;
	if (Transport(*fChannel, CommandBytes::PlayControl(static_cast<uint8>(mode)),
	              {nullptr, Exchange::Refuse::kEmpty, "PlayControl:\tInvalid size\n", nullptr},
	              reply) < 0)
		return -1;

	Log::Write(KORVANE_LOG_TRACE, "PlayControl:\tReply follows:");
	Printhex(reply.data(), static_cast<uint32>(reply.size()));
	Log::Write(KORVANE_LOG_TRACE, "\n");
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
	DeviceLock lock(fChannel->Lock());
	if (!lock.Held())
		return -1;

	std::vector<uint8> reply;
	return Transport(*fChannel, CommandBytes::Stop(),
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
	DeviceLock lock(fChannel->Lock());
	if (!lock.Held())
		return -1;

	// Only the low 8 bits of the index travel; computed unsigned so that no
	// number overflows.
	const uint8 index = static_cast<uint8>(static_cast<uint32>(number) - 1u);
	std::vector<uint8> reply;
	return Transport(*fChannel, CommandBytes::GoToTrack(index),
	                 {"MoveTo:\tBad return code", Exchange::Refuse::kEmpty,
	                  "MoveTo:\tInvalid size\n", nullptr},
	                 reply) < 0
	           ? -1
	           : 0;
}

int32 NetMD::GetCurrentTrack()
{
	DeviceLock lock(fChannel->Lock());
	if (!lock.Held())
		return -1;

	std::vector<uint8> reply;
	if (!QueryPosition(*fChannel, reply, kTrackReplyLength))
		return -1;
	return static_cast<int8>(reply[Exchange::kPositionTrackByte]);
}

netmd_track NetMD::GetPlaybackPosition()
{
	netmd_track position = {0, 0, 0};
	DeviceLock lock(fChannel->Lock());
	if (!lock.Held())
		return position;

	std::vector<uint8> reply;
	if (!QueryPosition(*fChannel, reply, kPositionReplyLength))
		return position;
	// Hours count into the minutes.
	position.minute = Exchange::FromBCD(reply[Exchange::kPositionHourByte]) * 60 +
	                  Exchange::FromBCD(reply[Exchange::kPositionMinuteByte]);
	position.second = Exchange::FromBCD(reply[Exchange::kPositionSecondByte]);
	position.frame = Exchange::FromBCD(reply[Exchange::kPositionFrameByte]);
	return position;
}
