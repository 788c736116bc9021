#include "Exchange.h"

namespace Exchange
{

ssize_t Send(USBDevice* device, const uint8* command, uint16 length)
{
	// The transfer only reads an outgoing buffer.
	return device->ControlTransfer(kHostToDevice, kCommandRequest, 0, 0, length,
	                               const_cast<uint8*>(command));
}

uint8 Poll(USBDevice* device)
{
	uint8 poll[kPollLength] = {0, 0, 0, 0};
	device->ControlTransfer(kDeviceToHost, kPollRequest, 0, 0, kPollLength, poll);
	return poll[kPollLengthByte];
}

ssize_t Read(USBDevice* device, uint8* reply, uint16 length)
{
	return device->ControlTransfer(kDeviceToHost, kReplyRequest, 0, 0, length, reply);
}

} // namespace Exchange
