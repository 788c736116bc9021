#include "Channel.h"

#include "USBDevice.h"

namespace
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

} // namespace

Channel::Channel(const char* path) : fDevice(new USBDevice(path)), fLock(new BLocker()) {}

Channel::~Channel()
{
	delete fLock;
	delete fDevice;
}

bool Channel::IsOpen() const
{
	return fDevice->InitCheck() == B_OK;
}

uint16 Channel::VendorID() const
{
	return fDevice->VendorID();
}

uint16 Channel::ProductID() const
{
	return fDevice->ProductID();
}

bool Channel::IsGone() const
{
	return fDevice->IsGone();
}

ssize_t Channel::Send(const uint8* command, uint16 length)
{
	// The transfer only reads an outgoing buffer.
	return fDevice->ControlTransfer(kHostToDevice, kCommandRequest, 0, 0, length,
	                                const_cast<uint8*>(command));
}

int32 Channel::Poll()
{
	uint8 poll[kPollLength] = {0, 0, 0, 0};
	if (fDevice->ControlTransfer(kDeviceToHost, kPollRequest, 0, 0, kPollLength, poll) < 0)
		return -1;
	return poll[kPollLengthByte];
}

ssize_t Channel::Read(uint8* reply, uint16 length)
{
	// An empty reply buffer may have no storage; the transfer still wants one.
	uint8 none = 0;
	return fDevice->ControlTransfer(kDeviceToHost, kReplyRequest, 0, 0, length,
	                                length > 0 ? reply : &none);
}
