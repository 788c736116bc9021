#include "DiscInfo.h"

#include <vector>

#include "Command.h"
#include "DeviceLock.h"
#include "Exchange.h"
#include "MiniDisc.h"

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

DiscInfo::DiscInfo(MiniDisc* disc) : fDisc(disc) {}

int32 DiscInfo::GetCapacity(disc_capacity* capacity)
{
	DeviceLock lock(fDisc->fLock);
	if (!lock.Held() || fDisc->fDevice == nullptr)
		return -1;
	const std::vector<uint8> command = {0x00, 0x18, 0x06, 0x02, 0x10, 0x10, 0x00, 0x30, 0x80,
	                                    0x03, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
	std::vector<uint8> reply;
	if (Command::Run(*fDisc, fDisc->fDevice, command, reply, "GetCapacity", kCapacityLength) !=
	    Command::kAccepted)
		return -1;
	*capacity = {Time(reply, kRecordedAt), Time(reply, kTotalAt), Time(reply, kAvailableAt)};
	return 0;
}

int32 DiscInfo::IsWriteProtected()
{
	DeviceLock lock(fDisc->fLock);
	if (!lock.Held() || fDisc->fDevice == nullptr)
		return -1;
	const std::vector<uint8> command = {0x00, 0x18, 0x06, 0x01, 0x10, 0x10, 0x00,
	                                    0xFF, 0x00, 0x00, 0x01, 0x00, 0x0B};
	std::vector<uint8> reply;
	if (Command::Run(*fDisc, fDisc->fDevice, command, reply, "IsWriteProtected",
	                 kDiscFlagsByte + 1) != Command::kAccepted)
		return -1;
	return (reply[kDiscFlagsByte] & kWriteProtected) != 0 ? 1 : 0;
}

int32 DiscInfo::IsDiscPresent()
{
	DeviceLock lock(fDisc->fLock);
	if (!lock.Held() || fDisc->fDevice == nullptr)
		return -1;
	const std::vector<uint8> command = {0x00, 0x18, 0x09, 0x80, 0x01, 0x02, 0x30, 0x88, 0x00, 0x00,
	                                    0x30, 0x88, 0x04, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
	std::vector<uint8> reply;
	if (Command::Run(*fDisc, fDisc->fDevice, command, reply, "IsDiscPresent", kPresenceByte + 1) !=
	    Command::kAccepted)
		return -1;
	return reply[kPresenceByte] == kDiscPresent ? 1 : 0;
}

int32 DiscInfo::GetPlayState()
{
	DeviceLock lock(fDisc->fLock);
	if (!lock.Held() || fDisc->fDevice == nullptr)
		return -1;
	const std::vector<uint8> command = {0x00, 0x18, 0x09, 0x80, 0x01, 0x03, 0x30, 0x88,
	                                    0x02, 0x00, 0x30, 0x88, 0x05, 0x00, 0x30, 0x88,
	                                    0x06, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
	std::vector<uint8> reply;
	if (Command::Run(*fDisc, fDisc->fDevice, command, reply, "GetPlayState",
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
	DeviceLock lock(fDisc->fLock);
	if (!lock.Held() || fDisc->fDevice == nullptr)
		return -1;
	return Command::CountTracks(*fDisc, fDisc->fDevice, "CountTracks");
}

int32 DiscInfo::GetTrackFormat(int32 index, track_format* format)
{
	DeviceLock lock(fDisc->fLock);
	if (!lock.Held() || fDisc->fDevice == nullptr)
		return -1;
	const uint8 hi = static_cast<uint8>(index >> 8);
	const uint8 lo = static_cast<uint8>(index);
	const std::vector<uint8> formatQuery = {0x00, 0x18, 0x06, 0x02, 0x20, 0x10, 0x01,
	                                        hi,   lo,   0x30, 0x80, 0x07, 0x00, 0xFF,
	                                        0x00, 0x00, 0x00, 0x00, 0x00};
	const std::vector<uint8> flagsQuery = {0x00, 0x18, 0x06, 0x01, 0x20, 0x10, 0x01, hi,
	                                       lo,   0xFF, 0x00, 0x00, 0x01, 0x00, 0x08};
	std::vector<uint8> reply;
	std::vector<uint8> flags;
	if (index < 0 || index > 0xFFFF ||
	    Command::Run(*fDisc, fDisc->fDevice, formatQuery, reply, "GetTrackFormat",
	                 kChannelsByte + 1) != Command::kAccepted ||
	    Command::Run(*fDisc, fDisc->fDevice, flagsQuery, flags, "GetTrackFormat",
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
