/*
 * Opens a device node through libusb and carries commands, replies and bulk data over it. A
 * command goes out with a control transfer, polls tell whether a reply is waiting and how long it
 * is, and a read fetches it; Exchange and Await combine these steps. The constructor reports no
 * error, so callers check IsOpen before any transfer. Failed polls and reads come back as empty
 * vectors.
 */
#include "UsbClient.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <libusb.h>
#include <sstream>
#include <unistd.h>

namespace
{
constexpr unsigned kTimeout = 2000;
}

UsbClient::UsbClient(const std::string& node)
{
	// Set on the null context, the option applies to contexts created later, so it has to come
	// before libusb_init.
	libusb_set_option(nullptr, LIBUSB_OPTION_NO_DEVICE_DISCOVERY);
	if (libusb_init(&fContext) != 0) {
		fContext = nullptr;
		return;
	}
	fFD = open(node.c_str(), O_RDWR);
	if (fFD < 0)
		return;
	if (libusb_wrap_sys_device(fContext, fFD, &fHandle) != 0)
		fHandle = nullptr;
}

UsbClient::~UsbClient()
{
	// The handle goes first, since it needs both the descriptor and the context. libusb does not
	// close a descriptor it was given, so that is done here.
	if (fHandle != nullptr)
		libusb_close(fHandle);
	if (fFD >= 0)
		close(fFD);
	if (fContext != nullptr)
		libusb_exit(fContext);
}

uint16_t UsbClient::Vendor() const
{
	libusb_device_descriptor descriptor{};
	libusb_get_device_descriptor(libusb_get_device(fHandle), &descriptor);
	return descriptor.idVendor;
}

uint16_t UsbClient::Product() const
{
	libusb_device_descriptor descriptor{};
	libusb_get_device_descriptor(libusb_get_device(fHandle), &descriptor);
	return descriptor.idProduct;
}

int UsbClient::Control(uint8_t requestType, uint8_t request, uint16_t length, uint8_t* data)
{
	return libusb_control_transfer(fHandle, requestType, request, 0, 0, data, length, kTimeout);
}

int UsbClient::Send(const std::vector<uint8_t>& command)
{
	// libusb takes a non-const buffer, hence the copy.
	std::vector<uint8_t> copy = command;
	return Control(0x41, 0x80, static_cast<uint16_t>(copy.size()), copy.data());
}

std::vector<uint8_t> UsbClient::Poll()
{
	std::vector<uint8_t> poll(4, 0);
	if (Control(0xC1, 0x01, 4, poll.data()) != 4)
		return {};
	return poll;
}

std::vector<uint8_t> UsbClient::Read(uint16_t length, int* result)
{
	std::vector<uint8_t> reply(length, 0);
	int moved = Control(0xC1, 0x81, length, reply.data());
	if (result != nullptr)
		*result = moved;
	if (moved < 0)
		return {};
	// A reply may be shorter than asked for; the unused zeros are cut off.
	reply.resize(static_cast<size_t>(moved));
	return reply;
}

int UsbClient::BulkOut(const std::vector<uint8_t>& data, int* moved)
{
	std::vector<uint8_t> copy = data;
	int transferred = 0;
	int result = libusb_bulk_transfer(fHandle, 0x02, copy.data(), static_cast<int>(copy.size()),
	                                  &transferred, kTimeout);
	if (moved != nullptr)
		*moved = transferred;
	return result;
}

std::vector<uint8_t> UsbClient::Exchange(const std::vector<uint8_t>& command)
{
	if (Send(command) < 0)
		return {};
	std::vector<uint8_t> poll = Poll();
	if (poll.size() != 4)
		return {};
	// Uses the low length byte alone, so it suits replies of up to 255 bytes. It polls once; Await
	// is for replies that come late.
	return Read(poll[2]);
}

std::vector<uint8_t> UsbClient::Await(int most, int* emptyPolls)
{
	for (int empty = 0; empty < most; ++empty) {
		std::vector<uint8_t> poll = Poll();
		if (poll.empty())
			return {};
		if (poll[0] != 0) {
			if (emptyPolls != nullptr)
				*emptyPolls = empty;
			return Read(static_cast<uint16_t>(poll[2] | poll[3] << 8));
		}
	}
	return {};
}

std::string Hex(const std::vector<uint8_t>& bytes)
{
	std::string text;
	// Room for a space, two digits and the closing zero.
	char pair[4];
	for (size_t i = 0; i < bytes.size(); ++i) {
		std::snprintf(pair, sizeof pair, i == 0 ? "%02x" : " %02x", bytes[i]);
		text += pair;
	}
	return text;
}

std::vector<uint8_t> Bytes(const std::string& hex)
{
	std::vector<uint8_t> bytes;
	std::istringstream in(hex);
	std::string pair;
	while (in >> pair)
		bytes.push_back(static_cast<uint8_t>(std::strtoul(pair.c_str(), nullptr, 16)));
	return bytes;
}
