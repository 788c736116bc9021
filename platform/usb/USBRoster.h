#ifndef KORVANE_PLATFORM_USB_ROSTER_H
#define KORVANE_PLATFORM_USB_ROSTER_H

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "SupportDefs.h"

struct libusb_context;
struct libusb_device;

// One device on the bus, as a scan sees it.
struct usb_device_info {
	std::string node; // its raw node, "/dev/bus/usb/BBB/DDD"
	uint16 vendor;
	uint16 product;
	std::string name; // the product string, or empty when it cannot be read
};

// The devices on the USB bus: a scan of what is plugged in now, and a watch
// that reports each device plugged in later. A scan reads the descriptors
// that the system keeps, so it needs no access to the nodes. Scan before a
// USBDevice is opened in the same process: the device switches libusb's bus
// discovery off for the process.
class USBRoster
{
public:
	USBRoster();
	virtual ~USBRoster();

	// Every device on the bus, ordered by node (bus, then address). False, with devices
	// empty, when the bus cannot be read.
	static bool Scan(std::vector<usb_device_info>& devices);

	// Starts watching: from now on DeviceAdded runs, on a thread of the
	// roster, for every device that arrives. B_ERROR when the system cannot
	// report arrivals.
	status_t Start();
	// Stops watching and waits until a running DeviceAdded has returned.
	// Called by the destructor too; a subclass calls it in its own.
	void Stop();

	USBRoster(const USBRoster&) = delete;
	USBRoster& operator=(const USBRoster&) = delete;

protected:
	virtual void DeviceAdded(const usb_device_info& device) = 0;

private:
	static int _Arrived(libusb_context* context, libusb_device* device, int event, void* roster);
	void _Watch();

	libusb_context* fContext;
	std::thread fThread;
	std::atomic<bool> fQuit;
	std::vector<libusb_device*> fArrived; // referenced by libusb's callback, on the watch thread
	int fCallback;
};

#endif
