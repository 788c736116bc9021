#ifndef KORVANE_EXCHANGE_H
#define KORVANE_EXCHANGE_H

#include "SupportDefs.h"
#include "USBDevice.h"

// The three transfers of a command exchange. The caller holds the device
// lock.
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

// The command send's result: bytes moved, or negative.
ssize_t Send(USBDevice* device, const uint8* command, uint16 length);
// Byte 2 of the length poll; 0 when the poll fails.
uint8 Poll(USBDevice* device);
// The reply read's result: bytes moved, or negative.
ssize_t Read(USBDevice* device, uint8* reply, uint16 length);

// BCD byte to its value: high nibble times 10 plus the low one, unchecked.
inline int32 FromBCD(uint8 value)
{
	return (value >> 4) * 10 + (value & 0x0F);
}

} // namespace Exchange

#endif
