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

const ssize_t kTimeReplyLength = Exchange::kLengthFrameByte + 1;

const char kFormatMarker[] = "NONG!";
const char kCodecMarker[] = "NING!";

// Every query polls the reply length through the disc's GetBufferLength.
Exchange TrackExchange(MiniDisc* disc, USBDevice* device)
{
	return Exchange(device, [disc] { return disc->GetBufferLength(); });
}

} // namespace

Track::Track(int32 index, USBDevice* device, MiniDisc* disc, BLocker* lock)
    : fIndex(index), fDisc(disc), fDevice(device), fLock(lock), fTimeText(),
      fLastRefusal(TITLE_SENT)
{
}

Track::~Track()
{
	fprintf(stderr, "~Track():\tEntered\n");
}

int32 Track::SetTitle(const char* title)
{
	DeviceLock lock(fLock);
	if (!lock.Held() || fDevice == nullptr) {
		fLastRefusal = TITLE_NO_LOCK;
		return -1;
	}

	if (title == nullptr)
		title = "";
	const size_t length = strlen(title);
	if (length > static_cast<size_t>(kLongestTitle)) {
		// The recorder would take it, but it could not be read back.
		fprintf(stderr, "SetTitle:\tTitle too long (%i bytes, at most %i)\n",
		        static_cast<int32>(length), kLongestTitle);
		fLastRefusal = TITLE_TOO_LONG;
		return -1;
	}

	const uint8 index = static_cast<uint8>(fIndex);
	const uint8 size = static_cast<uint8>(length);
	std::vector<uint8> command = {0x00, 0x18, 0x07, 0x02, 0x20, 0x18, 0x02, 0x00, index, 0x30, 0x00,
	                              0x0A, 0x00, 0x50, 0x00, 0x00, size, 0x00, 0x00, 0x00,  size};
	command.insert(command.end(), title, title + length);
	if (!TrackExchange(fDisc, fDevice)
	         .Send(
	             command.data(), static_cast<uint16>(command.size()),
	             {"SetTitle:\tBad return code\n", Exchange::Refuse::kNothing, nullptr, nullptr})) {
		fLastRefusal = TITLE_SEND_FAILED;
		return -1;
	}
	fLastRefusal = TITLE_SENT;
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
	return TrackExchange(fDisc, fDevice)
	    .QueryTitle(command, sizeof(command),
	                {"GetTitle:\tBad return code\n", Exchange::Refuse::kEmptyOrRejected,
	                 "GetTitle:\tSomething is wrong or no track\n",
	                 "GetTitle:\tBad return on title request\n"},
	                kUntitled);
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
	std::vector<uint8> reply;
	const ssize_t moved =
	    TrackExchange(fDisc, fDevice)
	        .Query(command, sizeof(command),
	               {"GetTrackTime:\tBad return code, returning early\n", Exchange::Refuse::kNothing,
	                nullptr, "GetTrackTime:\tBad return on time request\n"},
	               reply);
	// A reply too short for bytes 28 to 30 counts as a failed query.
	if (moved < kTimeReplyLength)
		return time;

	time.minute = Exchange::FromBCD(reply[Exchange::kLengthMinuteByte]);
	time.second = Exchange::FromBCD(reply[Exchange::kLengthSecondByte]);
	time.frame = Exchange::FromBCD(reply[Exchange::kLengthFrameByte]);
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
	const uint8 command[] = {
	    0x00, 0x18, 0x06, 0x02, 0x20, 0x10, 0x01, 0x00, static_cast<uint8>(fIndex), 0x30, 0x80,
	    0x07, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
	return DumpQuery(command, sizeof(command), "GetBitrate:\tBad return, leaving early\n",
	                 "GetBitrate:\tBad return on GetBitrate\n", true, kFormatMarker);
}

const char* Track::GetCodec()
{
	const uint8 command[] = {
	    0x00, 0x18, 0x06, 0x01, 0x20, 0x10, 0x01, 0x00, static_cast<uint8>(fIndex),
	    0xFF, 0x00, 0x00, 0x01, 0x00, 0x08};
	return DumpQuery(command, sizeof(command), "GetCodec:\tBad ret code, returning early\n",
	                 "GetCodec:\tBad return on title request\n", false, kCodecMarker);
}

const char* Track::DumpQuery(const uint8* command, uint16 length, const char* sendFailed,
                             const char* readFailed, bool toFirstZero, const char* marker)
{
	DeviceLock lock(fLock);
	if (!lock.Held() || fDevice == nullptr || fDisc == nullptr)
		return nullptr;

	std::vector<uint8> reply;
	if (TrackExchange(fDisc, fDevice)
	        .Query(command, length, {sendFailed, Exchange::Refuse::kNothing, nullptr, readFailed},
	               reply) < 0)
		return nullptr;
	const size_t shown = toFirstZero && !reply.empty()
	                         ? strnlen(reinterpret_cast<const char*>(reply.data()), reply.size())
	                         : reply.size();
	Printhex(reply.data(), static_cast<uint32>(shown));
	fflush(stdout);
	return marker;
}
