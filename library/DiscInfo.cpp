#include "DiscInfo.h"

#include <vector>

#include "Channel.h"
#include "Command.h"
#include "CommandBytes.h"
#include "DeviceLock.h"
#include "Exchange.h"

namespace
{

// Capacity reply: three times, each 2 BCD bytes of hours, then minutes,
// seconds and frames.
const size_t kRecordedAt = 27;
const size_t kTotalAt = 34;
const size_t kAvailableAt = 41;
const size_t kCapacityLength = 46;

const size_t kDiscFlagsByte = 13;
const uint8 kWriteProtected = 0x40;

const size_t kPresenceByte = 26;
const uint8 kDiscPresent = 0x40;

const size_t kOperatingStatusAt = 30;

const size_t kEncodingByte = 27;
const size_t kChannelsByte = 28;
const size_t kTrackFlagsByte = 15;
const uint8 kMono = 0x01;
const uint8 kProtected = 0x03;

netmd_track Time(const std::vector<uint8>& reply, size_t at)
{
	const int32 hours = Exchange::FromBCD(reply[at]) * 100 + Exchange::FromBCD(reply[at + 1]);
	return {hours * 60 + Exchange::FromBCD(reply[at + 2]), Exchange::FromBCD(reply[at + 3]),
	        Exchange::FromBCD(reply[at + 4])};
}

} // namespace

DiscInfo::DiscInfo(Channel* channel) : fChannel(channel) {}

int32 DiscInfo::GetCapacity(disc_capacity* capacity)
{
	DeviceLock lock(fChannel != nullptr ? fChannel->Lock() : nullptr);
	if (!lock.Held())
		return -1;
	std::vector<uint8> reply;
	if (Command::Run(*fChannel, CommandBytes::Capacity(), reply, "GetCapacity", kCapacityLength) !=
	    Command::kAccepted)
		return -1;
	*capacity = {Time(reply, kRecordedAt), Time(reply, kTotalAt), Time(reply, kAvailableAt)};
	return 0;
}

int32 DiscInfo::IsWriteProtected()
{
	DeviceLock lock(fChannel != nullptr ? fChannel->Lock() : nullptr);
	if (!lock.Held())
		return -1;
	std::vector<uint8> reply;
	if (Command::Run(*fChannel, CommandBytes::DiscFlags(), reply, "IsWriteProtected",
	                 kDiscFlagsByte + 1) != Command::kAccepted)
		return -1;
	return (reply[kDiscFlagsByte] & kWriteProtected) != 0 ? 1 : 0;
}

int32 DiscInfo::IsDiscPresent()
{
	DeviceLock lock(fChannel != nullptr ? fChannel->Lock() : nullptr);
	if (!lock.Held())
		return -1;
	std::vector<uint8> reply;
	if (Command::Run(*fChannel, CommandBytes::DiscPresence(), reply, "IsDiscPresent",
	                 kPresenceByte + 1) != Command::kAccepted)
		return -1;
	return reply[kPresenceByte] == kDiscPresent ? 1 : 0;
}

int32 DiscInfo::GetPlayState()
{
	DeviceLock lock(fChannel != nullptr ? fChannel->Lock() : nullptr);
	if (!lock.Held())
		return -1;
	std::vector<uint8> reply;
	if (Command::Run(*fChannel, CommandBytes::PlayState(), reply, "GetPlayState",
	                 kOperatingStatusAt + 2) != Command::kAccepted)
		return -1;
	switch (Command::Big16(reply, kOperatingStatusAt)) {
	case 0xC5FF:
		return PLAY_STATE_STOPPED;
	case 0xC375:
		return PLAY_STATE_PLAYING;
	case 0xC37D:
		return PLAY_STATE_PAUSED;
	case 0xC33F:
		return PLAY_STATE_FAST_FORWARD;
	case 0xC34F:
		return PLAY_STATE_REWIND;
	case 0xFF10:
		return PLAY_STATE_NO_DISC;
	default:
		return PLAY_STATE_OTHER;
	}
}

int32 DiscInfo::CountTracks()
{
	DeviceLock lock(fChannel != nullptr ? fChannel->Lock() : nullptr);
	if (!lock.Held())
		return -1;
	return Command::CountTracks(*fChannel, "CountTracks");
}

int32 DiscInfo::GetTrackFormat(int32 index, track_format* format)
{
	DeviceLock lock(fChannel != nullptr ? fChannel->Lock() : nullptr);
	if (!lock.Held())
		return -1;
	std::vector<uint8> reply;
	std::vector<uint8> flags;
	if (index < 0 || index > 0xFFFF ||
	    Command::Run(*fChannel, CommandBytes::TrackEncoding(index), reply, "GetTrackFormat",
	                 kChannelsByte + 1) != Command::kAccepted ||
	    Command::Run(*fChannel, CommandBytes::TrackFlags(index), flags, "GetTrackFormat",
	                 kTrackFlagsByte + 1) != Command::kAccepted)
		return -1;
	*format = {reply[kEncodingByte], reply[kChannelsByte] == kMono ? 1 : 2,
	           flags[kTrackFlagsByte] == kProtected};
	return 0;
}

const char* DiscInfo::EncodingName(int32 encoding)
{
	switch (encoding) {
	case kEncodingSP:
		return "SP";
	case kEncodingLP2:
		return "LP2";
	case kEncodingLP4:
		return "LP4";
	default:
		return "?";
	}
}
