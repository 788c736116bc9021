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

// Command::Run, noting whether the recorder does not implement the command.
Command::Outcome Ask(Channel& channel, bool* notSupported, const std::vector<uint8>& command,
                     std::vector<uint8>& reply, const char* tag, size_t least)
{
	const Command::Outcome outcome = Command::Run(channel, command, reply, tag, least);
	*notSupported = outcome == Command::kNotImplemented;
	return outcome;
}

} // namespace

DiscInfo::DiscInfo(Channel* channel) : fChannel(channel), fNotSupported(false) {}

int32 DiscInfo::GetCapacity(disc_capacity* capacity)
{
	DeviceLock lock(fChannel != nullptr ? fChannel->Lock() : nullptr);
	if (!lock.Held())
		return -1;
	std::vector<uint8> reply;
	if (Ask(*fChannel, &fNotSupported, CommandBytes::Capacity(), reply, "GetCapacity",
	        kCapacityLength) != Command::kAccepted)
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
	if (Ask(*fChannel, &fNotSupported, CommandBytes::DiscFlags(), reply, "IsWriteProtected",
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
	switch (Ask(*fChannel, &fNotSupported, CommandBytes::DiscPresence(), reply, "IsDiscPresent",
	            kPresenceByte + 1)) {
	case Command::kAccepted:
		return reply[kPresenceByte] == kDiscPresent ? 1 : 0;
	case Command::kNotImplemented:
		break;
	default:
		return -1;
	}
	// A recorder without the status block: it answers the disc title query
	// with a disc in and refuses it without one.
	switch (Command::Attempt(*fChannel, CommandBytes::DiscTitleQuery(), reply, "IsDiscPresent")) {
	case Command::kAccepted:
		return 1;
	case Command::kRefused:
		return 0;
	default:
		return -1;
	}
}

int32 DiscInfo::GetPlayState()
{
	DeviceLock lock(fChannel != nullptr ? fChannel->Lock() : nullptr);
	if (!lock.Held())
		return -1;
	std::vector<uint8> reply;
	if (Ask(*fChannel, &fNotSupported, CommandBytes::PlayState(), reply, "GetPlayState",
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
	if (!lock.Held() || index < 0 || index > 0xFFFF)
		return -1;
	// What the recorder does not implement stays unknown.
	*format = {kEncodingUnknown, 2, false, false};
	std::vector<uint8> reply;
	const Command::Outcome encoding =
	    Ask(*fChannel, &fNotSupported, CommandBytes::TrackEncoding(index), reply, "GetTrackFormat",
	        kChannelsByte + 1);
	if (encoding == Command::kAccepted) {
		format->encoding = reply[kEncodingByte];
		format->channels = reply[kChannelsByte] == kMono ? 1 : 2;
	} else if (encoding != Command::kNotImplemented) {
		return -1;
	}
	bool flagsNotSupported = false;
	const Command::Outcome flags =
	    Ask(*fChannel, &flagsNotSupported, CommandBytes::TrackFlags(index), reply, "GetTrackFormat",
	        kTrackFlagsByte + 1);
	fNotSupported = fNotSupported || flagsNotSupported;
	if (flags == Command::kAccepted) {
		format->protectedTrack = reply[kTrackFlagsByte] == kProtected;
		format->protectionKnown = true;
	}
	return flags == Command::kAccepted || flags == Command::kNotImplemented ? 0 : -1;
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
