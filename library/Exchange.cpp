#include "Exchange.h"

#include <cstdio>
#include <cstring>

#include "MiniDisc.h"

namespace Exchange
{

namespace
{

const int32 kRejectedLength = 19;

} // namespace

ssize_t Send(USBDevice* device, const uint8* command, uint16 length)
{
	// The transfer only reads an outgoing buffer.
	return device->ControlTransfer(kHostToDevice, kCommandRequest, 0, 0, length,
	                               const_cast<uint8*>(command));
}

bool SendOrReport(USBDevice* device, const uint8* command, uint16 length, const char* failed)
{
	if (Send(device, command, length) >= 0)
		return true;
	fputs(failed, stderr);
	return false;
}

uint8 Poll(USBDevice* device)
{
	uint8 poll[kPollLength] = {0, 0, 0, 0};
	device->ControlTransfer(kDeviceToHost, kPollRequest, 0, 0, kPollLength, poll);
	return poll[kPollLengthByte];
}

ssize_t Read(USBDevice* device, uint8* reply, uint16 length)
{
	// An empty reply buffer may have no storage; the transfer still wants one.
	uint8 none = 0;
	return device->ControlTransfer(kDeviceToHost, kReplyRequest, 0, 0, length,
	                               length > 0 ? reply : &none);
}

ssize_t Fetch(MiniDisc& disc, USBDevice* device, const Messages& messages,
              std::vector<uint8>& reply)
{
	int32 length = disc.GetBufferLength();
	if (messages.length != nullptr && (length <= 0 || length == kRejectedLength)) {
		fputs(messages.length, stderr);
		return -1;
	}
	reply.assign(length > 0 ? length : 0, 0);
	ssize_t moved = Read(device, reply.data(), static_cast<uint16>(reply.size()));
	if (moved < 0) {
		fputs(messages.read, stderr);
		return -1;
	}
	return moved;
}

ssize_t Query(MiniDisc& disc, USBDevice* device, const uint8* command, uint16 length,
              const Messages& messages, std::vector<uint8>& reply)
{
	if (!SendOrReport(device, command, length, messages.send))
		return -1;
	return Fetch(disc, device, messages, reply);
}

char* QueryTitle(MiniDisc& disc, USBDevice* device, const uint8* command, uint16 length,
                 const Messages& messages, const char* untitled)
{
	std::vector<uint8> reply;
	ssize_t moved = Query(disc, device, command, length, messages, reply);
	if (moved < 0)
		return nullptr;
	// Too short to hold a title: no text is taken from past its end.
	if (moved < kTitleOffset) {
		fputs(messages.length, stderr);
		return nullptr;
	}
	if (reply.size() == static_cast<size_t>(kTitleOffset))
		return strdup(untitled);
	return strndup(reinterpret_cast<const char*>(reply.data() + kTitleOffset),
	               static_cast<size_t>(moved - kTitleOffset));
}

} // namespace Exchange
