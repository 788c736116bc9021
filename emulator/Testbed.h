#ifndef KORVANE_EMULATOR_TESTBED_H
#define KORVANE_EMULATOR_TESTBED_H

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Disc.h"
#include "Recorder.h"

typedef struct _UMockdevTestbed UMockdevTestbed;

namespace emu
{

class UsbNode;

// A umockdev testbed with emulated USB devices on bus 1. Creating it sets
// UMOCKDEV_DIR for this process and the processes it starts; a client needs
// libumockdev-preload.so.0 in LD_PRELOAD (see Preload.h) to see the nodes.
// The devices are served on umockdev's own thread. One testbed a process
// at a time.
class Testbed
{
public:
	Testbed();
	~Testbed();

	Testbed(const Testbed&) = delete;
	Testbed& operator=(const Testbed&) = delete;

	// Adds a NetMD recorder (vendor 0x054C, the disc's product id) holding
	// the disc; returns its node, e.g. "/dev/bus/usb/001/002". The node is
	// ready for libusb_wrap_sys_device and for bus scans.
	std::string AddRecorder(const EmuDisc& disc);

	// Called with every recorder that AddRecorder adds from now on, in every
	// testbed of this process, before its node appears; empty: none. Lets a
	// test kit make every recorder of a test program answer alike.
	static void SetEveryRecorder(std::function<void(Recorder&)> setup);

	// Adds a device that is no NetMD recorder, or one of an unsupported
	// model: it has the same descriptors but stalls every vendor request.
	std::string AddDevice(uint16_t vendor, uint16_t product);

	// The model behind a node added by AddRecorder or AddDevice. Aborts on a
	// path that was never added.
	Recorder& RecorderAt(const std::string& path);

	// Makes the node refuse, or again allow, being opened for writing by
	// anyone without the right to override file permissions, as a node
	// without a udev rule for its user does.
	void SetWritable(const std::string& path, bool writable);

	// Unplugs the device: its node and record disappear, and transfers on
	// handles still open fail with -ENODEV. Its Recorder stays valid until
	// the testbed is destroyed.
	void Remove(const std::string& path);

private:
	std::string Add(uint16_t vendor, uint16_t product, const EmuDisc& disc, bool netmd);
	UsbNode* Find(const std::string& path) const;

	UMockdevTestbed* fTestbed;
	mutable std::mutex fLock;
	std::vector<std::unique_ptr<UsbNode>> fNodes; // removed ones too: umockdev may still call them
	int fNextDevnum = 2;
};

} // namespace emu

#endif
