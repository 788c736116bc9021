#include "ScriptedDevice.h"

#include <algorithm>
#include <cstring>

#include "USBDevice.h"

namespace fuzz
{

namespace
{

const uint8_t* sData = nullptr;
size_t sSize = 0;
size_t sAt = 0;

enum : uint8_t { kSendFails = 1, kPollFails = 2, kReadFails = 4 };

// The reply the recorder holds.
struct Pending {
	uint8_t flags = kSendFails | kPollFails | kReadFails;
	uint8_t length = 0;
	std::vector<uint8_t> bytes;
	bool polled = false;
	bool scripted = false; // false once the script is used up
} sPending;

void TakeRecord()
{
	sPending = Pending();
	if (Remaining() < 2)
		return;
	sPending.scripted = true;
	sPending.flags = TakeByte();
	sPending.length = TakeByte();
	const size_t count = std::min<size_t>(sPending.length, Remaining());
	sPending.bytes.assign(sData + sAt, sData + sAt + count);
	sAt += count;
}

} // namespace

void SetScript(const uint8_t* data, size_t size)
{
	sData = data;
	sSize = size;
	sAt = 0;
	sPending = Pending();
}

size_t Remaining()
{
	return sSize - sAt;
}

uint8_t TakeByte()
{
	return sAt < sSize ? sData[sAt++] : 0;
}

void AppendTitleReply(std::vector<uint8_t>& script, const std::vector<uint8_t>& text)
{
	// The length fields a whole title's reply holds: [15-16] its length + 6,
	// [19-20] + 4, [23-24] the title's.
	std::vector<uint8_t> reply(25, 0);
	reply[0] = 0x09;
	const size_t length = text.size();
	for (const auto& [at, value] :
	     {std::pair<size_t, size_t>{15, length + 6}, {19, length + 4}, {23, length}}) {
		reply[at] = static_cast<uint8_t>(value >> 8);
		reply[at + 1] = static_cast<uint8_t>(value);
	}
	reply.insert(reply.end(), text.begin(), text.end());
	script.push_back(0);
	script.push_back(static_cast<uint8_t>(reply.size()));
	script.insert(script.end(), reply.begin(), reply.end());
}

} // namespace fuzz

USBDevice::USBDevice(const char*)
    : fContext(nullptr), fHandle(nullptr), fFD(-1), fVendorID(0x054C), fProductID(0x0084),
      fStatus(B_OK)
{
}

USBDevice::~USBDevice() {}

status_t USBDevice::InitCheck() const
{
	return fStatus;
}

// A scripted recorder never goes away: its failures are scripted ones.
bool USBDevice::IsGone() const
{
	return fGone;
}

uint16 USBDevice::VendorID() const
{
	return fVendorID;
}

uint16 USBDevice::ProductID() const
{
	return fProductID;
}

ssize_t USBDevice::ControlTransfer(uint8 requestType, uint8 request, uint16, uint16, uint16 length,
                                   void* data) const
{
	using fuzz::sPending;
	if (requestType == 0x41 && request == 0x80) {
		fuzz::TakeRecord();
		return (sPending.flags & fuzz::kSendFails) != 0 ? -1 : length;
	}
	if (requestType == 0xC1 && request == 0x01) {
		if (sPending.polled) {
			// Polled again, as for a deck's final reply: the next record.
			fuzz::TakeRecord();
			if (!sPending.scripted)
				sPending = {0, 1, {0x09}, false, false};
		}
		sPending.polled = true;
		if ((sPending.flags & fuzz::kPollFails) != 0 || length < 4)
			return -1;
		const uint8 poll[4] = {0x01, 0x81, sPending.length, 0x00};
		memcpy(data, poll, sizeof(poll));
		return 4;
	}
	if (requestType == 0xC1 && request == 0x81) {
		if ((sPending.flags & fuzz::kReadFails) != 0)
			return -1;
		const size_t count = std::min<size_t>(length, sPending.bytes.size());
		if (count > 0)
			memcpy(data, sPending.bytes.data(), count);
		return static_cast<ssize_t>(count);
	}
	return -1;
}

// The scripted recorder takes no audio: the fuzz targets send none.
status_t USBDevice::ClaimInterface(uint8)
{
	return B_ERROR;
}

ssize_t USBDevice::BulkWrite(uint8, const void*, size_t) const
{
	return -1;
}
