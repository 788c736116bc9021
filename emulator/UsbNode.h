#ifndef KORVANE_EMULATOR_USB_NODE_H
#define KORVANE_EMULATOR_USB_NODE_H

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Recorder.h"

typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;
typedef struct _UMockdevIoctlData UMockdevIoctlData;
struct usbdevfs_urb;

namespace emu
{

// One emulated usbfs node: answers the ioctls and reads that libusb issues
// on /dev/bus/usb/BBB/DDD and hands control transfers, and bulk transfers
// to endpoint 0x02, to its Recorder. The handlers run on umockdev's thread. Each URB completes
// inside SUBMITURB and is handed back at the next REAPURB(NDELAY): the preload does not emulate
// poll, so a URB that is not ready would make libusb spin.
class UsbNode
{
public:
	UsbNode(const std::string& devnode, int busnum, int devnum, uint16_t vendor, uint16_t product,
	        const EmuDisc& disc, bool netmd);
	~UsbNode();

	UsbNode(const UsbNode&) = delete;
	UsbNode& operator=(const UsbNode&) = delete;

	const std::string& Devnode() const { return fDevnode; }
	// The device's sysfs path in the testbed, as umockdev names it.
	std::string SysPath() const;
	Recorder& Model() { return fRecorder; }
	UMockdevIoctlBase* Handler() const { return fHandler; }

	// The umockdev device record (P:, N:, E:, A:, H: lines).
	std::string DeviceRecord() const;

	// After this every transfer fails with -ENODEV.
	void Unplug() { fUnplugged = true; }

private:
	static int HandleIoctl(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, void* self);
	static int HandleRead(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, void* self);
	static void ClientConnected(UMockdevIoctlBase* handler, UMockdevIoctlClient* client,
	                            void* self);

	bool Ioctl(UMockdevIoctlClient* client);
	bool Read(UMockdevIoctlClient* client);
	void SubmitUrb(UMockdevIoctlClient* client);
	void ReapUrb(UMockdevIoctlClient* client);
	void DiscardUrb(UMockdevIoctlClient* client);
	void SyncControl(UMockdevIoctlClient* client);
	void BulkOut(UMockdevIoctlData* urbData, usbdevfs_urb* urb);
	void Forget(UMockdevIoctlClient* client);
	std::string DevicePath() const;

	struct ClientState {
		size_t readOffset = 0;
		std::deque<UMockdevIoctlData*> done; // completed URBs, each with a reference
	};

	std::string fDevnode;
	int fBusnum;
	int fDevnum;
	uint16_t fVendor;
	uint16_t fProduct;
	std::vector<uint8_t> fDescriptors;
	Recorder fRecorder;
	UMockdevIoctlBase* fHandler;
	std::atomic<bool> fUnplugged{false};
	std::mutex fLock;
	std::map<UMockdevIoctlClient*, ClientState> fClients;
};

} // namespace emu

#endif
