/*
 * Plays the part of usbfs for one emulated device: umockdev passes a client's reads and ioctls to
 * the static handlers, which answer them from the descriptors and the Recorder. A transfer runs to
 * its end inside the submit ioctl; the finished URB then waits in that client's queue until a reap
 * ioctl collects it. The queue and the read offset are kept per client under fLock. DeviceRecord
 * and SysPath describe the same device to the testbed.
 */
#include "UsbNode.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <umockdev.h>

namespace emu
{

namespace
{

// usbfs speed code of a full-speed device (USB_SPEED_FULL).
constexpr int kUsbSpeedFull = 2;

// The bulk OUT endpoint, where a host sends the audio of a track.
constexpr unsigned char kBulkOut = 0x02;

// USB descriptors are little-endian: 0x054C goes in as 4C 05.
void Put16(std::vector<uint8_t>& bytes, uint16_t value)
{
	bytes.push_back(static_cast<uint8_t>(value));
	bytes.push_back(static_cast<uint8_t>(value >> 8));
}

std::string Hex(const std::vector<uint8_t>& bytes)
{
	std::string text;
	char pair[3];
	for (uint8_t byte : bytes) {
		std::snprintf(pair, sizeof pair, "%02x", byte);
		text += pair;
	}
	return text;
}

// Follows the pointer stored at offset in data to length bytes of client memory. The caller owns
// the reference it gets and must release it; null means there is nothing to use, and the caller
// still has to complete the ioctl.
UMockdevIoctlData* Resolve(UMockdevIoctlData* data, size_t offset, size_t length)
{
	GError* error = nullptr;
	UMockdevIoctlData* child = umockdev_ioctl_data_resolve(data, offset, length, &error);
	if (error != nullptr) {
		std::fprintf(stderr, "emulator: cannot reach client memory: %s\n", error->message);
		g_error_free(error);
		return nullptr;
	}
	return child;
}

// The device, configuration, interface and endpoint descriptors of a NetMD
// recorder as usbfs returns them from the node: bcdUSB 1.10, bMaxPacketSize0
// 8, one configuration, interface 0 of class 0xFF, bulk OUT 0x02, bulk IN
// 0x81.
std::vector<uint8_t> DeviceDescriptors(uint16_t vendor, uint16_t product)
{
	// Each descriptor begins with its own length, 18 for this one. The configuration's total of 32
	// is 9 + 9 + 7 + 7, so it must change along with any descriptor added below. Its current is in
	// units of 2 mA: 50 for 100 mA.
	std::vector<uint8_t> d = {18, 0x01};
	Put16(d, 0x0110);                // bcdUSB 1.10
	d.insert(d.end(), {0, 0, 0, 8}); // class, subclass, protocol, bMaxPacketSize0
	Put16(d, vendor);
	Put16(d, product);
	Put16(d, 0x0100);                // bcdDevice
	d.insert(d.end(), {1, 2, 0, 1}); // iManufacturer, iProduct, iSerial, configurations
	// Configuration 1: one interface, bus-powered, 100 mA.
	d.insert(d.end(), {9, 0x02, 32, 0, 1, 1, 0, 0x80, 50});
	// Interface 0: vendor class, two endpoints.
	d.insert(d.end(), {9, 0x04, 0, 0, 2, 0xFF, 0, 0, 0});
	d.insert(d.end(), {7, 0x05, 0x02, 0x02, 64, 0, 0}); // bulk OUT 0x02
	d.insert(d.end(), {7, 0x05, 0x81, 0x02, 64, 0, 0}); // bulk IN 0x81
	return d;
}

} // namespace

UsbNode::UsbNode(const std::string& devnode, int busnum, int devnum, uint16_t vendor,
                 uint16_t product, const EmuDisc& disc, bool netmd)
    : fDevnode(devnode), fBusnum(busnum), fDevnum(devnum), fVendor(vendor), fProduct(product),
      fDescriptors(DeviceDescriptors(vendor, product)), fRecorder(disc, netmd),
      fHandler(umockdev_ioctl_base_new())
{
	// The handlers get this as their user data, so the node must stay at one address while they
	// are connected.
	g_signal_connect(fHandler, "handle-ioctl", G_CALLBACK(HandleIoctl), this);
	g_signal_connect(fHandler, "handle-read", G_CALLBACK(HandleRead), this);
	g_signal_connect(fHandler, "client-connected", G_CALLBACK(ClientConnected), this);
}

UsbNode::~UsbNode()
{
	// The signals go first: umockdev may hold its own reference to the handler, which would
	// otherwise outlive the node and call into it.
	g_signal_handlers_disconnect_by_data(fHandler, this);
	g_object_unref(fHandler);
	std::lock_guard<std::mutex> hold(fLock);
	// URBs that were submitted but not reaped still belong to the queues.
	for (auto& [client, state] : fClients)
		for (UMockdevIoctlData* urb : state.done)
			g_object_unref(urb);
	fClients.clear();
}

// The device's port is its number less one: the root hub holds number 1.
std::string UsbNode::DevicePath() const
{
	// Device 2 on bus 1 becomes /devices/usb1/1-1.
	return "/devices/usb" + std::to_string(fBusnum) + "/" + std::to_string(fBusnum) + "-" +
	       std::to_string(fDevnum - 1);
}

std::string UsbNode::SysPath() const
{
	return "/sys" + DevicePath();
}

std::string UsbNode::DeviceRecord() const
{
	char buffer[2048];
	// In the A: lines the escaped \n belongs to the attribute's value, as sysfs ends its values
	// with a newline; the real newline after it ends the record's line. PRODUCT takes its ids
	// without leading zeros (54c), the ID_ properties with four digits (054c).
	std::snprintf(buffer, sizeof buffer,
	              "P: %s\n"
	              "N: bus/usb/%03d/%03d\n"
	              "E: SUBSYSTEM=usb\n"
	              "E: DEVTYPE=usb_device\n"
	              "E: DRIVER=usb\n"
	              "E: BUSNUM=%03d\n"
	              "E: DEVNUM=%03d\n"
	              "E: DEVNAME=%s\n"
	              "E: PRODUCT=%x/%x/100\n"
	              "E: ID_VENDOR_ID=%04x\n"
	              "E: ID_MODEL_ID=%04x\n"
	              "A: busnum=%d\\n\n"
	              "A: devnum=%d\\n\n"
	              "A: speed=12\\n\n"
	              "A: idVendor=%04x\\n\n"
	              "A: idProduct=%04x\\n\n"
	              "A: bcdDevice=0100\\n\n"
	              "A: bDeviceClass=00\\n\n"
	              "A: bNumConfigurations=1\\n\n"
	              "A: bConfigurationValue=1\\n\n"
	              "A: manufacturer=Sony\\n\n"
	              "A: product=%s\\n\n",
	              DevicePath().c_str(), fBusnum, fDevnum, fBusnum, fDevnum, fDevnode.c_str(),
	              fVendor, fProduct, fVendor, fProduct, fBusnum, fDevnum, fVendor, fProduct,
	              ProductName(fProduct));
	// The descriptors are appended outside the fixed buffer, so their length does not count
	// against its 2048 bytes.
	return std::string(buffer) + "H: descriptors=" + Hex(fDescriptors) + "\n";
}

// Handlers hold the node's lock throughout; they all run on umockdev's one
// thread, so it only orders them before the node's destruction.
int UsbNode::HandleIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self)
{
	UsbNode* node = static_cast<UsbNode*>(self);
	std::lock_guard<std::mutex> hold(node->fLock);
	return node->Ioctl(client);
}

int UsbNode::HandleRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self)
{
	UsbNode* node = static_cast<UsbNode*>(self);
	std::lock_guard<std::mutex> hold(node->fLock);
	return node->Read(client);
}

void UsbNode::ClientConnected(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self)
{
	// Forget takes fLock itself, so unlike the other two handlers this one must not hold it: the
	// mutex is not recursive.
	static_cast<UsbNode*>(self)->Forget(client);
}

// Clients are keyed by pointer, and a new client may get the address of one that is gone. Clearing
// the entry on connection keeps it from inheriting an old read offset or old URBs.
void UsbNode::Forget(UMockdevIoctlClient* client)
{
	std::lock_guard<std::mutex> hold(fLock);
	auto found = fClients.find(client);
	if (found == fClients.end())
		return;
	for (UMockdevIoctlData* urb : found->second.done)
		g_object_unref(urb);
	fClients.erase(found);
}

bool UsbNode::Read(UMockdevIoctlClient* client)
{
	// libusb reads the descriptors from the node, as usbfs serves them.
	UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
	size_t count = 0;
	ClientState& state = fClients[client];
	// The descriptors are 50 bytes long. From offset 0, a client that asks for 18 and then 256
	// gets 18, then the remaining 32, then 0, which it takes as the end of the file.
	if (state.readOffset < fDescriptors.size())
		count =
		    std::min(static_cast<size_t>(arg->data_len), fDescriptors.size() - state.readOffset);
	if (count > 0)
		std::memcpy(arg->data, fDescriptors.data() + state.readOffset, count);
	state.readOffset += count;
	umockdev_ioctl_client_complete(client, static_cast<long>(count), 0);
	return true;
}

bool UsbNode::Ioctl(UMockdevIoctlClient* client)
{
	unsigned long request = umockdev_ioctl_client_get_request(client);
	UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
	// Reaping is still let through after unplugging, so that a client can collect the URBs that
	// finished before; ReapUrb reports ENODEV once the queue is empty.
	if (fUnplugged && request != USBDEVFS_REAPURB && request != USBDEVFS_REAPURBNDELAY) {
		umockdev_ioctl_client_complete(client, -1, ENODEV);
		return true;
	}
	// A case that returns has completed the ioctl exactly once. One that breaks has not, and gets
	// ENOTTY below, as an unknown request does.
	switch (request) {
	case USBDEVFS_CONNECTINFO: {
		UMockdevIoctlData* data = Resolve(arg, 0, sizeof(usbdevfs_connectinfo));
		if (data == nullptr)
			break;
		auto* info = reinterpret_cast<usbdevfs_connectinfo*>(data->data);
		info->devnum = static_cast<unsigned>(fDevnum);
		info->slow = 0;
		umockdev_ioctl_client_complete(client, 0, 0);
		g_object_unref(data);
		return true;
	}
	case USBDEVFS_GET_SPEED:
		// This request gives its answer as the return value, not through client memory.
		umockdev_ioctl_client_complete(client, kUsbSpeedFull, 0);
		return true;
	case USBDEVFS_GET_CAPABILITIES: {
		UMockdevIoctlData* data = Resolve(arg, 0, sizeof(uint32_t));
		if (data == nullptr)
			break;
		// REAP_AFTER_DISCONNECT is a promise that the exception for unplugged devices above keeps;
		// the two belong together.
		uint32_t caps = USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
		                USBDEVFS_CAP_REAP_AFTER_DISCONNECT | USBDEVFS_CAP_ZERO_PACKET;
		std::memcpy(data->data, &caps, sizeof caps);
		umockdev_ioctl_client_complete(client, 0, 0);
		g_object_unref(data);
		return true;
	}
	case USBDEVFS_CONTROL:
		SyncControl(client);
		return true;
	case USBDEVFS_SUBMITURB:
		SubmitUrb(client);
		return true;
	case USBDEVFS_REAPURB:
	case USBDEVFS_REAPURBNDELAY:
		ReapUrb(client);
		return true;
	case USBDEVFS_DISCARDURB:
		// Every URB is complete by the time it could be discarded.
		umockdev_ioctl_client_complete(client, -1, EINVAL);
		return true;
	// These succeed without touching the Recorder, so even a reset leaves its state and the queued
	// URBs as they were.
	case USBDEVFS_CLAIMINTERFACE:
	case USBDEVFS_RELEASEINTERFACE:
	case USBDEVFS_SETINTERFACE:
	case USBDEVFS_SETCONFIGURATION:
	case USBDEVFS_CLEAR_HALT:
	case USBDEVFS_RESET:
	case USBDEVFS_RESETEP:
	case USBDEVFS_DISCONNECT_CLAIM:
		umockdev_ioctl_client_complete(client, 0, 0);
		return true;
	case USBDEVFS_IOCTL:
	case USBDEVFS_GETDRIVER:
		// No kernel driver is bound to the interface.
		umockdev_ioctl_client_complete(client, -1, ENODATA);
		return true;
	default:
		break;
	}
	umockdev_ioctl_client_complete(client, -1, ENOTTY);
	return true;
}

void UsbNode::SyncControl(UMockdevIoctlClient* client)
{
	// libusb asks the active configuration this way when it wraps the node.
	UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
	UMockdevIoctlData* data = Resolve(arg, 0, sizeof(usbdevfs_ctrltransfer));
	if (data == nullptr) {
		umockdev_ioctl_client_complete(client, -1, EFAULT);
		return;
	}
	auto* control = reinterpret_cast<usbdevfs_ctrltransfer*>(data->data);
	// GET_CONFIGURATION, a standard request from device to host, is the one request answered here.
	// The answer 1 matches bConfigurationValue in the descriptors and the record. Anything else
	// ends in EPIPE, the error of a stalled endpoint.
	if (control->bRequestType == 0x80 && control->bRequest == 0x08 && control->wLength >= 1) {
		UMockdevIoctlData* buffer =
		    Resolve(data, offsetof(usbdevfs_ctrltransfer, data), control->wLength);
		if (buffer != nullptr) {
			buffer->data[0] = 1;
			// The return value is the number of bytes transferred.
			umockdev_ioctl_client_complete(client, 1, 0);
			g_object_unref(buffer);
			g_object_unref(data);
			return;
		}
	}
	umockdev_ioctl_client_complete(client, -1, EPIPE);
	g_object_unref(data);
}

void UsbNode::SubmitUrb(UMockdevIoctlClient* client)
{
	UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
	UMockdevIoctlData* urbData = Resolve(arg, 0, sizeof(usbdevfs_urb));
	if (urbData == nullptr) {
		umockdev_ioctl_client_complete(client, -1, EFAULT);
		return;
	}
	auto* urb = reinterpret_cast<usbdevfs_urb*>(urbData->data);
	urb->actual_length = 0;
	// A stall is the preset outcome: an unhandled transfer type, a control URB too short for its
	// setup packet or an unreachable buffer keeps it. The submit ioctl itself still succeeds, and
	// the client learns of the failure when it reaps the URB.
	urb->status = -EPIPE;
	if (urb->type == USBDEVFS_URB_TYPE_CONTROL && urb->buffer_length >= 8) {
		UMockdevIoctlData* buffer = Resolve(urbData, offsetof(usbdevfs_urb, buffer),
		                                    static_cast<size_t>(urb->buffer_length));
		if (buffer != nullptr) {
			const uint8_t* setup = buffer->data;
			// A control URB's buffer starts with the 8-byte setup packet, its fields
			// little-endian: wValue in bytes 2 and 3, wLength in 6 and 7. The data follows from
			// byte 8.
			uint16_t value = static_cast<uint16_t>(setup[2] | setup[3] << 8);
			uint16_t length = static_cast<uint16_t>(setup[6] | setup[7] << 8);
			size_t room = static_cast<size_t>(urb->buffer_length) - 8;
			// wLength is the client's claim, buffer_length what was mapped. With a buffer of 24
			// bytes and a wLength of 255, length becomes 16.
			if (length > room)
				length = static_cast<uint16_t>(room);
			bool in = (setup[0] & 0x80) != 0;
			// The request may send data or ask for it, never both: an IN request passes no data.
			// The copy below relies on the reply being no longer than length.
			ControlResult result = fRecorder.ControlTransfer(setup[0], setup[1], value, length,
			                                                 in ? nullptr : setup + 8);
			urb->status = result.status;
			if (result.status == 0) {
				if (!result.data.empty())
					std::memcpy(buffer->data + 8, result.data.data(), result.data.size());
				// The setup packet is not counted: an OUT request with 16 bytes of data reports
				// 16, not 24.
				urb->actual_length = in ? static_cast<int>(result.data.size()) : length;
			}
			g_object_unref(buffer);
		}
	} else if (urb->type == USBDEVFS_URB_TYPE_BULK && urb->endpoint == kBulkOut) {
		BulkOut(urbData, urb);
	}
	// The queue takes over the reference to urbData, so it is not released here. This very object
	// is needed later, as reaping must give the client back its own URB.
	fClients[client].done.push_back(urbData);
	umockdev_ioctl_client_complete(client, 0, 0);
}

// The audio of an upload; the bulk IN endpoint, for reading tracks back,
// stalls.
void UsbNode::BulkOut(UMockdevIoctlData* urbData, usbdevfs_urb* urb)
{
	// A negative length from the client counts as 0; cast directly, it would become a huge size.
	const size_t length = static_cast<size_t>(std::max(urb->buffer_length, 0));
	UMockdevIoctlData* buffer = Resolve(urbData, offsetof(usbdevfs_urb, buffer), length);
	// The status stays at the -EPIPE that SubmitUrb set.
	if (buffer == nullptr)
		return;
	urb->status = fRecorder.BulkOut(buffer->data, length);
	// On an error actual_length stays 0, whatever part of the data the Recorder took.
	if (urb->status == 0)
		urb->actual_length = static_cast<int>(length);
	g_object_unref(buffer);
}

// Hands out finished URBs in the order they were submitted. Both reap requests come here and
// neither waits: blocking would hold up the one thread that also has to serve the next submit.
void UsbNode::ReapUrb(UMockdevIoctlClient* client)
{
	UMockdevIoctlData* urbData = nullptr;
	auto found = fClients.find(client);
	if (found != fClients.end() && !found->second.done.empty()) {
		urbData = found->second.done.front();
		found->second.done.pop_front();
	}
	if (urbData == nullptr) {
		umockdev_ioctl_client_complete(client, -1, fUnplugged ? ENODEV : EAGAIN);
		return;
	}
	UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
	UMockdevIoctlData* pointer = Resolve(arg, 0, sizeof(void*));
	// The ioctl's argument is the address of a pointer variable in the client. set_ptr stores
	// there the client's own address of the URB, by which it recognises the transfer.
	if (pointer == nullptr || !umockdev_ioctl_data_set_ptr(pointer, 0, urbData)) {
		umockdev_ioctl_client_complete(client, -1, EFAULT);
	} else {
		umockdev_ioctl_client_complete(client, 0, 0);
	}
	if (pointer != nullptr)
		g_object_unref(pointer);
	// Ends the reference queued by SubmitUrb. The URB has left the queue by now, so it is released
	// even when the client could not be given its address.
	g_object_unref(urbData);
}

} // namespace emu
