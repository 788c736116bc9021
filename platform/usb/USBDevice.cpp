#include "USBDevice.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include <libusb.h>

namespace
{

const char kRoot[] = "/dev/bus/usb";

} // namespace

USBDevice::USBDevice(const char* path)
    : fContext(nullptr), fHandle(nullptr), fFD(-1), fVendorID(0), fProductID(0), fStatus(B_ERROR),
      fClaimed(-1)
{
	Open(path);
}

USBDevice::~USBDevice()
{
	Close();
}

status_t USBDevice::InitCheck() const
{
	return fStatus;
}

uint16 USBDevice::VendorID() const
{
	return fVendorID;
}

uint16 USBDevice::ProductID() const
{
	return fProductID;
}

ssize_t USBDevice::ControlTransfer(uint8 requestType, uint8 request, uint16 value, uint16 index,
                                   uint16 length, void* data) const
{
	if (fHandle == nullptr)
		return -1;
	int result =
	    libusb_control_transfer(fHandle, requestType, request, value, index,
	                            static_cast<unsigned char*>(data), length, kTransferTimeout);
	Track(result);
	return result < 0 ? -1 : result;
}

status_t USBDevice::ClaimInterface(uint8 interface)
{
	if (fHandle == nullptr)
		return B_ERROR;
	if (fClaimed == interface)
		return B_OK;
	const int result = libusb_claim_interface(fHandle, interface);
	Track(result);
	if (result != LIBUSB_SUCCESS) {
		fprintf(stderr, "USBDevice:\tCannot claim interface %u: %s\n", interface,
		        libusb_error_name(result));
		return B_ERROR;
	}
	fClaimed = interface;
	return B_OK;
}

ssize_t USBDevice::BulkWrite(uint8 endpoint, const void* data, size_t length) const
{
	if (fHandle == nullptr || length > static_cast<size_t>(INT32_MAX))
		return -1;
	int moved = 0;
	// libusb only reads an outgoing buffer.
	const int result = libusb_bulk_transfer(fHandle, endpoint,
	                                        static_cast<unsigned char*>(const_cast<void*>(data)),
	                                        static_cast<int>(length), &moved, kBulkTimeout);
	Track(result);
	return result < 0 ? -1 : moved;
}

void USBDevice::Track(int result) const
{
	if (result >= 0)
		fGone = false;
	else if (result == LIBUSB_ERROR_NO_DEVICE)
		fGone = true;
}

bool USBDevice::IsGone() const
{
	return fGone;
}

bool USBDevice::NormalizePath(const char* path, std::string& normalized)
{
	normalized.clear();
	if (path == nullptr || path[0] != '/')
		return false;

	// Lexical only: a symbolic link is not followed, so ".." is taken as
	// written, which is what keeps the result below the root.
	std::vector<std::string> parts;
	const char* p = path;
	while (*p != '\0') {
		while (*p == '/')
			p++;
		const char* start = p;
		while (*p != '\0' && *p != '/')
			p++;
		std::string part(start, p);
		if (part.empty() || part == ".")
			continue;
		if (part == "..") {
			if (!parts.empty())
				parts.pop_back();
			continue;
		}
		parts.push_back(part);
	}

	for (const std::string& part : parts) {
		normalized += '/';
		normalized.append(part);
	}
	if (normalized.empty())
		normalized.assign(1, '/');

	const size_t rootLength = sizeof(kRoot) - 1;
	return normalized.size() > rootLength + 1 && normalized.compare(0, rootLength, kRoot) == 0 &&
	       normalized[rootLength] == '/';
}

void USBDevice::Open(const char* path)
{
	std::string node;
	if (!NormalizePath(path, node)) {
		fprintf(stderr, "USBDevice:\tNot a device below %s/: %s\n", kRoot,
		        path != nullptr ? path : "(null)");
		return;
	}

	fFD = open(node.c_str(), O_RDWR | O_CLOEXEC);
	if (fFD < 0) {
		fprintf(stderr, "USBDevice:\tCannot open %s: %s\n", node.c_str(), strerror(errno));
		return;
	}

	// The node is all we are given: no bus scan, libusb works on the
	// descriptor alone.
	libusb_set_option(nullptr, LIBUSB_OPTION_NO_DEVICE_DISCOVERY);
	int result = libusb_init(&fContext);
	if (result != LIBUSB_SUCCESS) {
		fprintf(stderr, "USBDevice:\tCannot start libusb: %s\n", libusb_error_name(result));
		fContext = nullptr;
		Close();
		return;
	}

	result = libusb_wrap_sys_device(fContext, fFD, &fHandle);
	if (result != LIBUSB_SUCCESS) {
		fprintf(stderr, "USBDevice:\tNo USB device at %s: %s\n", node.c_str(),
		        libusb_error_name(result));
		fHandle = nullptr;
		Close();
		return;
	}

	libusb_device_descriptor descriptor;
	result = libusb_get_device_descriptor(libusb_get_device(fHandle), &descriptor);
	if (result != LIBUSB_SUCCESS) {
		fprintf(stderr, "USBDevice:\tCannot read the device descriptor of %s: %s\n", node.c_str(),
		        libusb_error_name(result));
		Close();
		return;
	}

	fVendorID = descriptor.idVendor;
	fProductID = descriptor.idProduct;
	fStatus = B_OK;
}

void USBDevice::Close()
{
	if (fHandle != nullptr && fClaimed >= 0)
		libusb_release_interface(fHandle, fClaimed);
	fClaimed = -1;
	if (fHandle != nullptr)
		libusb_close(fHandle);
	fHandle = nullptr;
	if (fContext != nullptr)
		libusb_exit(fContext);
	fContext = nullptr;
	if (fFD >= 0)
		close(fFD);
	fFD = -1;
	fStatus = B_ERROR;
}
