#ifndef KORVANE_EXCHANGE_H
#define KORVANE_EXCHANGE_H

#include <vector>

#include "SupportDefs.h"
#include "USBDevice.h"

class MiniDisc;

// The transfers of a command exchange. The caller holds the device lock.
namespace Exchange
{

enum : uint8 {
	kHostToDevice = 0x41,
	kDeviceToHost = 0xC1,
	kCommandRequest = 0x80,
	kPollRequest = 0x01,
	kReplyRequest = 0x81,
	kPollLength = 4,
	kPollLengthByte = 2,
};

// Bytes before the text in a title reply; a reply of exactly this length
// holds no title.
const int32 kTitleOffset = 25;

// The command send's result: bytes moved, or negative.
ssize_t Send(USBDevice* device, const uint8* command, uint16 length);
// The command send; false after printing failed on standard error.
bool SendOrReport(USBDevice* device, const uint8* command, uint16 length, const char* failed);
// Byte 2 of the length poll; 0 when the poll fails.
uint8 Poll(USBDevice* device);
// The reply read's result: bytes moved, or negative. A length of 0 is a
// transfer too.
ssize_t Read(USBDevice* device, uint8* reply, uint16 length);

// What a disc or track query prints on standard error when a step fails.
struct Messages {
	const char* send;
	// Null: every reply length is read; otherwise 0 and 19 (the recorder's
	// refusal) end the query with this message.
	const char* length;
	const char* read;
};

// Length poll through the disc's GetBufferLength, then the reply read of
// that many bytes into reply, zeroed first. The bytes moved, or -1 after
// the failing step's message. The send message is not used.
ssize_t Fetch(MiniDisc& disc, USBDevice* device, const Messages& messages,
              std::vector<uint8>& reply);
// Command send, then Fetch.
ssize_t Query(MiniDisc& disc, USBDevice* device, const uint8* command, uint16 length,
              const Messages& messages, std::vector<uint8>& reply);
// A title query: a new text holding the reply from byte 25, cut at its first
// zero byte, or a copy of untitled for a reply of exactly 25 bytes. Null on
// failure; a reply too short for the title is refused with the length
// message.
char* QueryTitle(MiniDisc& disc, USBDevice* device, const uint8* command, uint16 length,
                 const Messages& messages, const char* untitled);

// BCD byte to its value: high nibble times 10 plus the low one, unchecked.
inline int32 FromBCD(uint8 value)
{
	return (value >> 4) * 10 + (value & 0x0F);
}

} // namespace Exchange

#endif
