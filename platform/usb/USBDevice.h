#ifndef KORVANE_PLATFORM_USB_DEVICE_H
#define KORVANE_PLATFORM_USB_DEVICE_H

#include <atomic>
#include <string>
#include <sys/types.h>

#include "SupportDefs.h"

struct libusb_context;
struct libusb_device_handle;

// One USB device reached through its raw node under "/dev/bus/usb/": the
// default control pipe, and bulk OUT on an interface claimed first.
// Construction always completes; an unopened device answers InitCheck with
// a value other than B_OK.
class USBDevice
{
public:
	explicit USBDevice(const char* path);
	virtual ~USBDevice();

	status_t InitCheck() const;

	// idVendor and idProduct of the device descriptor; 0 while unopened.
	uint16 VendorID() const;
	uint16 ProductID() const;

	// One control transfer: the setup packet, then a data stage of length
	// bytes out of or into data, its direction given by bit 7 of
	// requestType. The number of bytes moved, or -1 on any failure.
	ssize_t ControlTransfer(uint8 requestType, uint8 request, uint16 value, uint16 index,
	                        uint16 length, void* data) const;

	// Claims the interface for the bulk endpoints, once; later calls only
	// answer. B_OK, or B_ERROR after a message on standard error.
	status_t ClaimInterface(uint8 interface);
	// One bulk transfer of length bytes out of data to the OUT endpoint.
	// The number of bytes moved, or -1 on any failure.
	ssize_t BulkWrite(uint8 endpoint, const void* data, size_t length) const;

	// True after a transfer failed because the device has gone (unplugged);
	// false again after one succeeds.
	bool IsGone() const;

	// Resolves "." and ".." and folds repeated "/" without touching the file
	// system. True, with the result in normalized, when the path lies
	// strictly below "/dev/bus/usb/".
	static bool NormalizePath(const char* path, std::string& normalized);

	// Time a control transfer may take before it counts as failed.
	static constexpr unsigned int kTransferTimeout = 2000;
	// Time a bulk transfer may take: a recorder takes audio at its own pace.
	static constexpr unsigned int kBulkTimeout = 80000;

	USBDevice(const USBDevice&) = delete;
	USBDevice& operator=(const USBDevice&) = delete;

private:
	void Open(const char* path);
	void Close();
	void Track(int result) const;

	libusb_context* fContext;
	libusb_device_handle* fHandle;
	int fFD;
	uint16 fVendorID;
	uint16 fProductID;
	status_t fStatus;
	int fClaimed;
	mutable std::atomic<bool> fGone{false};
};

#endif
