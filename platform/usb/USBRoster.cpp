#include "USBRoster.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <libusb.h>

namespace
{

std::string SysfsProduct(libusb_device* device)
{
	// The kernel names a device by its bus and the ports on the way to it,
	// "1-4.2"; its product string is readable without access to the node.
	uint8 ports[8];
	int depth = libusb_get_port_numbers(device, ports, sizeof(ports));
	if (depth <= 0)
		return std::string();
	std::string path = "/sys/bus/usb/devices/" + std::to_string(libusb_get_bus_number(device));
	for (int i = 0; i < depth; i++)
		path += (i == 0 ? "-" : ".") + std::to_string(ports[i]);
	std::ifstream file(path + "/product");
	std::string name;
	std::getline(file, name);
	return name;
}

std::string ProductName(libusb_device* device, const libusb_device_descriptor& descriptor)
{
	libusb_device_handle* handle = nullptr;
	if (descriptor.iProduct == 0 || libusb_open(device, &handle) != LIBUSB_SUCCESS)
		return SysfsProduct(device);
	unsigned char text[128] = {};
	int length =
	    libusb_get_string_descriptor_ascii(handle, descriptor.iProduct, text, sizeof(text) - 1);
	libusb_close(handle);
	if (length <= 0)
		return SysfsProduct(device);
	return std::string(reinterpret_cast<char*>(text), static_cast<size_t>(length));
}

bool Describe(libusb_device* device, usb_device_info& info)
{
	libusb_device_descriptor descriptor;
	if (libusb_get_device_descriptor(device, &descriptor) != LIBUSB_SUCCESS)
		return false;
	char node[32];
	snprintf(node, sizeof(node), "/dev/bus/usb/%03u/%03u", libusb_get_bus_number(device),
	         libusb_get_device_address(device));
	info.node = node;
	info.vendor = descriptor.idVendor;
	info.product = descriptor.idProduct;
	info.name = ProductName(device, descriptor);
	return true;
}

} // namespace

USBRoster::USBRoster() : fContext(nullptr), fQuit(false), fCallback(0) {}

USBRoster::~USBRoster()
{
	Stop();
}

bool USBRoster::Scan(std::vector<usb_device_info>& devices)
{
	devices.clear();
	libusb_context* context = nullptr;
	if (libusb_init(&context) != LIBUSB_SUCCESS)
		return false;
	libusb_device** list = nullptr;
	ssize_t count = libusb_get_device_list(context, &list);
	for (ssize_t i = 0; i < count; i++) {
		usb_device_info info;
		if (Describe(list[i], info))
			devices.push_back(info);
	}
	if (count >= 0)
		libusb_free_device_list(list, 1);
	libusb_exit(context);
	// libusb lists in no set order; by node is by bus, then address.
	std::sort(devices.begin(), devices.end(),
	          [](const usb_device_info& a, const usb_device_info& b) { return a.node < b.node; });
	return count >= 0;
}

status_t USBRoster::Start()
{
	if (fContext != nullptr)
		return B_OK;
	if (!libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG) ||
	    libusb_init(&fContext) != LIBUSB_SUCCESS) {
		fContext = nullptr;
		return B_ERROR;
	}
	auto arrived = [](libusb_context* context, libusb_device* device, libusb_hotplug_event event,
	                  void* roster) { return _Arrived(context, device, event, roster); };
	if (libusb_hotplug_register_callback(fContext, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED, 0,
	                                     LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
	                                     LIBUSB_HOTPLUG_MATCH_ANY, arrived, this,
	                                     &fCallback) != LIBUSB_SUCCESS) {
		libusb_exit(fContext);
		fContext = nullptr;
		return B_ERROR;
	}
	fQuit = false;
	fThread = std::thread([this] { _Watch(); });
	return B_OK;
}

void USBRoster::Stop()
{
	if (fContext == nullptr)
		return;
	fQuit = true;
	libusb_interrupt_event_handler(fContext);
	if (fThread.joinable())
		fThread.join();
	libusb_hotplug_deregister_callback(fContext, fCallback);
	for (libusb_device* device : fArrived)
		libusb_unref_device(device);
	fArrived.clear();
	libusb_exit(fContext);
	fContext = nullptr;
}

int USBRoster::_Arrived(libusb_context*, libusb_device* device, int, void* roster)
{
	// Inside libusb's event handling nothing may open the device: keep it
	// for the watch loop, which describes it once the handling returns.
	static_cast<USBRoster*>(roster)->fArrived.push_back(libusb_ref_device(device));
	return 0;
}

void USBRoster::_Watch()
{
	// Sleeps in the event handling until an arrival or Stop wakes it.
	// Reading a product name handles events too, so more arrivals may come
	// in while one is described.
	while (!fQuit) {
		if (fArrived.empty())
			libusb_handle_events(fContext);
		if (fArrived.empty())
			continue;
		libusb_device* device = fArrived.front();
		fArrived.erase(fArrived.begin());
		usb_device_info info;
		if (!fQuit && Describe(device, info))
			DeviceAdded(info);
		libusb_unref_device(device);
	}
}
