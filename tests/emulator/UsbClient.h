#ifndef KORVANE_TESTS_EMULATOR_USB_CLIENT_H
#define KORVANE_TESTS_EMULATOR_USB_CLIENT_H

#include <cstdint>
#include <string>
#include <vector>

struct libusb_context;
struct libusb_device_handle;

// A plain libusb client of one node, opened the way the program opens it:
// open(O_RDWR), no device discovery, libusb_wrap_sys_device.
class UsbClient
{
public:
	explicit UsbClient(const std::string& node);
	~UsbClient();

	UsbClient(const UsbClient&) = delete;
	UsbClient& operator=(const UsbClient&) = delete;

	bool IsOpen() const { return fHandle != nullptr; }
	uint16_t Vendor() const;
	uint16_t Product() const;
	libusb_device_handle* Handle() const { return fHandle; }

	// libusb_control_transfer's result: bytes moved, or a negative error.
	int Control(uint8_t requestType, uint8_t request, uint16_t length, uint8_t* data);

	int Send(const std::vector<uint8_t>& command);
	// The 4 poll bytes, or an empty vector when the poll failed.
	std::vector<uint8_t> Poll();
	// The reply read of length bytes; fails the read with an empty vector.
	std::vector<uint8_t> Read(uint16_t length, int* result = nullptr);
	// A bulk transfer to endpoint 0x02: libusb_bulk_transfer's result, and
	// the bytes it moved.
	int BulkOut(const std::vector<uint8_t>& data, int* moved = nullptr);
	// Send, poll, read what the poll announced (byte 2).
	std::vector<uint8_t> Exchange(const std::vector<uint8_t>& command);
	// Polls until a reply is announced, at most most times, and reads it;
	// empty when none was or a transfer failed. emptyPolls: the polls that
	// announced nothing.
	std::vector<uint8_t> Await(int most, int* emptyPolls = nullptr);

private:
	libusb_context* fContext = nullptr;
	libusb_device_handle* fHandle = nullptr;
	int fFD = -1;
};

// Two lowercase hex digits a byte, separated by spaces.
std::string Hex(const std::vector<uint8_t>& bytes);
// The bytes of a text like "00 18 c3 ff".
std::vector<uint8_t> Bytes(const std::string& hex);

#endif
