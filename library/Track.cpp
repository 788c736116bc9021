#include "Track.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DeviceLock.h"
#include "Exchange.h"
#include "MiniDisc.h"
#include "Printhex.h"

namespace
{

const int32 kTitleOffset = 25;
const int32 kRejectedLength = 19;
// Bytes 28 to 30 hold the length.
const int32 kTimeReplyLength = 31;
// Both length fields of a track title write are 8 bits wide.
const size_t kLongestTitle = 255;

const char kUntitledTrack[] = "<UNTITLED>";
const char kFormatMarker[] = "NONG!";
const char kCodecMarker[] = "NING!";

} // namespace

Track::Track(int32 index, USBDevice* device, MiniDisc* disc, BLocker* lock)
    : fIndex(index), fDisc(disc), fDevice(device), fLock(lock), fTimeText()
{
}

Track::~Track()
{
	fprintf(stderr, "~Track():\tEntered\n");
}

int32 Track::SetTitle(const char* title)
{
	DeviceLock lock(fLock);
	if (!lock.Held() || fDevice == nullptr)
		return -1;

	if (title == nullptr)
		title = "";
	const size_t length = strlen(title);
	if (length > kLongestTitle) {
		// A cut length byte would write a corrupted title to the disc.
		fprintf(stderr, "SetTitle:\tTitle too long (%i bytes, at most %i)\n",
		        static_cast<int32>(length), static_cast<int32>(kLongestTitle));
		return -1;
	}

	std::vector<uint8> command = {0x00,
	                              0x18,
	                              0x07,
	                              0x02,
	                              0x20,
	                              0x18,
	                              0x02,
	                              0x00,
	                              static_cast<uint8>(fIndex),
	                              0x30,
	                              0x00,
	                              0x0A,
	                              0x00,
	                              0x50,
	                              0x00,
	                              0x00,
	                              static_cast<uint8>(length),
	                              0x00,
	                              0x00,
	                              0x00,
	                              static_cast<uint8>(length)};
	command.insert(command.end(), title, title + length);
	if (Exchange::Send(fDevice, command.data(), static_cast<uint16>(command.size())) < 0) {
		fprintf(stderr, "SetTitle:\tBad return code\n");
		return -1;
	}
	return 1;
}

char* Track::GetTitle()
{
	DeviceLock lock(fLock);
	if (!lock.Held() || fDevice == nullptr || fDisc == nullptr)
		return nullptr;

	const uint8 command[] = {
	    0x00, 0x18, 0x06, 0x02, 0x20, 0x18, 0x02, 0x00, static_cast<uint8>(fIndex), 0x30, 0x00,
	    0x0A, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
	if (Exchange::Send(fDevice, command, sizeof(command)) < 0) {
		fprintf(stderr, "GetTitle:\tBad return code\n");
		return nullptr;
	}

	int32 length = fDisc->GetBufferLength();
	if (length <= 0 || length == kRejectedLength) {
		fprintf(stderr, "GetTitle:\tSomething is wrong or no track\n");
		return nullptr;
	}

	std::vector<uint8> reply(length);
	ssize_t moved = Exchange::Read(fDevice, reply.data(), length);
	if (moved < 0) {
		fprintf(stderr, "GetTitle:\tBad return on title request\n");
		return nullptr;
	}
	// Too short to hold a title: no text is taken from past its end.
	if (length < kTitleOffset || moved < kTitleOffset) {
		fprintf(stderr, "GetTitle:\tSomething is wrong or no track\n");
		return nullptr;
	}
	if (length == kTitleOffset)
		return strdup(kUntitledTrack);

	const char* title = reinterpret_cast<const char*>(reply.data() + kTitleOffset);
	return strndup(title, moved - kTitleOffset);
}

netmd_track Track::GetTrackTime()
{
	netmd_track time = {0, 0, 0};
	DeviceLock lock(fLock);
	if (!lock.Held() || fDevice == nullptr || fDisc == nullptr)
		return time;

	const uint8 command[] = {
	    0x00, 0x18, 0x06, 0x02, 0x20, 0x10, 0x01, 0x00, static_cast<uint8>(fIndex), 0x30, 0x00,
	    0x01, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
	if (Exchange::Send(fDevice, command, sizeof(command)) < 0) {
		fprintf(stderr, "GetTrackTime:\tBad return code, returning early\n");
		return time;
	}

	int32 length = fDisc->GetBufferLength();
	if (length <= 0)
		return time;
	std::vector<uint8> reply(length);
	ssize_t moved = Exchange::Read(fDevice, reply.data(), length);
	if (moved < 0) {
		fprintf(stderr, "GetTrackTime:\tBad return on time request\n");
		return time;
	}
	if (length < kTimeReplyLength || moved < kTimeReplyLength)
		return time;

	time.minute = Exchange::FromBCD(reply[28]);
	time.second = Exchange::FromBCD(reply[29]);
	time.frame = Exchange::FromBCD(reply[30]);
	return time;
}

const char* Track::GetTimeString()
{
	netmd_track time = GetTrackTime();
	snprintf(fTimeText, sizeof(fTimeText), "%i:%s%i.%s%i", time.minute, time.second < 10 ? "0" : "",
	         time.second, time.frame < 10 ? "0" : "", time.frame);
	return fTimeText;
}

const char* Track::GetFormat()
{
	DeviceLock lock(fLock);
	if (!lock.Held() || fDevice == nullptr || fDisc == nullptr)
		return nullptr;

	const uint8 command[] = {
	    0x00, 0x18, 0x06, 0x02, 0x20, 0x10, 0x01, 0x00, static_cast<uint8>(fIndex), 0x30, 0x80,
	    0x07, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
	if (Exchange::Send(fDevice, command, sizeof(command)) < 0) {
		fprintf(stderr, "GetBitrate:\tBad return, leaving early\n");
		return nullptr;
	}

	int32 length = fDisc->GetBufferLength();
	std::vector<uint8> reply(length > 0 ? length : 0);
	if (length > 0 && Exchange::Read(fDevice, reply.data(), length) < 0) {
		fprintf(stderr, "GetBitrate:\tBad return on GetBitrate\n");
		return nullptr;
	}
	const void* zero = reply.empty() ? nullptr : memchr(reply.data(), 0, reply.size());
	const size_t shown = zero != nullptr
	                         ? static_cast<size_t>(static_cast<const uint8*>(zero) - reply.data())
	                         : reply.size();
	Printhex(reply.data(), static_cast<uint32>(shown));
	fflush(stdout);
	return kFormatMarker;
}

const char* Track::GetCodec()
{
	DeviceLock lock(fLock);
	if (!lock.Held() || fDevice == nullptr || fDisc == nullptr)
		return nullptr;

	const uint8 command[] = {
	    0x00, 0x18, 0x06, 0x01, 0x20, 0x10, 0x01, 0x00, static_cast<uint8>(fIndex),
	    0xFF, 0x00, 0x00, 0x01, 0x00, 0x08};
	if (Exchange::Send(fDevice, command, sizeof(command)) < 0) {
		fprintf(stderr, "GetCodec:\tBad ret code, returning early\n");
		return nullptr;
	}

	int32 length = fDisc->GetBufferLength();
	std::vector<uint8> reply(length > 0 ? length : 0);
	if (length > 0 && Exchange::Read(fDevice, reply.data(), length) < 0) {
		fprintf(stderr, "GetCodec:\tBad return on title request\n");
		return nullptr;
	}
	Printhex(reply.data(), static_cast<uint32>(reply.size()));
	fflush(stdout);
	return kCodecMarker;
}
