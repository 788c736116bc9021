/*
 * Puts emulated USB devices into a umockdev testbed and takes them out again. Add builds a
 * UsbNode, attaches its handler and then publishes its record; the path it returns is the key by
 * which the other calls find the node. Removed nodes stay in the list, so their models can still
 * be looked up. fLock guards the list and the device counter.
 */
#include "Testbed.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <umockdev.h>

#include "UsbNode.h"

namespace emu
{

namespace
{

constexpr int kBus = 1;
constexpr uint16_t kSony = 0x054C;

// Constructed on first use, so static initialisers in other source files may already set it.
std::function<void(Recorder&)>& EveryRecorder()
{
	static std::function<void(Recorder&)> setup;
	return setup;
}

void Fail(const char* what, GError* error)
{
	std::fprintf(stderr, "emulator: %s: %s\n", what, error != nullptr ? error->message : "failed");
	std::abort();
}

} // namespace

Testbed::Testbed() : fTestbed(umockdev_testbed_new())
{
	if (fTestbed == nullptr)
		Fail("cannot create the umockdev testbed", nullptr);
}

Testbed::~Testbed()
{
	{
		std::lock_guard<std::mutex> hold(fLock);
		// A command still held would keep umockdev's thread from ending.
		for (auto& node : fNodes)
			node->Model().Hold().Cancel();
		for (auto& node : fNodes)
			umockdev_testbed_detach_ioctl(fTestbed, node->Devnode().c_str(), nullptr);
	}
	// The testbed ends umockdev's thread; only then may the nodes go.
	g_object_unref(fTestbed);
	fNodes.clear();
}

std::string Testbed::AddRecorder(const EmuDisc& disc)
{
	return Add(kSony, disc.productId, disc, true);
}

void Testbed::SetEveryRecorder(std::function<void(Recorder&)> setup)
{
	EveryRecorder() = std::move(setup);
}

std::string Testbed::AddDevice(uint16_t vendor, uint16_t product)
{
	EmuDisc disc;
	disc.productId = product;
	return Add(vendor, product, disc, false);
}

std::string Testbed::Add(uint16_t vendor, uint16_t product, const EmuDisc& disc, bool netmd)
{
	std::lock_guard<std::mutex> hold(fLock);
	// Numbers are not reused after Remove, so a path names one device for the testbed's life. The
	// first is 2, giving /dev/bus/usb/001/002.
	int devnum = fNextDevnum++;
	char devnode[64];
	std::snprintf(devnode, sizeof devnode, "/dev/bus/usb/%03d/%03d", kBus, devnum);
	auto node = std::make_unique<UsbNode>(devnode, kBus, devnum, vendor, product, disc, netmd);
	// The hook runs with fLock held: calling RecorderAt or another locking method of this testbed
	// from it would deadlock.
	if (netmd && EveryRecorder())
		EveryRecorder()(node->Model());

	// The handler first, then the record: the record makes the node appear.
	GError* error = nullptr;
	if (!umockdev_testbed_attach_ioctl(fTestbed, devnode, node->Handler(), &error))
		Fail("cannot attach the device handler", error);
	if (!umockdev_testbed_add_from_string(fTestbed, node->DeviceRecord().c_str(), &error))
		Fail("cannot add the device record", error);
	fNodes.push_back(std::move(node));
	return devnode;
}

UsbNode* Testbed::Find(const std::string& path) const
{
	for (auto& node : fNodes)
		if (node->Devnode() == path)
			return node.get();
	return nullptr;
}

Recorder& Testbed::RecorderAt(const std::string& path)
{
	std::lock_guard<std::mutex> hold(fLock);
	UsbNode* node = Find(path);
	if (node == nullptr) {
		std::fprintf(stderr, "emulator: no device at %s\n", path.c_str());
		std::abort();
	}
	return node->Model();
}

void Testbed::SetWritable(const std::string& path, bool writable)
{
	// The node is a file under umockdev's own root directory, so the mode is changed there and not
	// in the real /dev.
	gchar* root = umockdev_testbed_get_root_dir(fTestbed);
	std::string file = root + path;
	g_free(root);
	if (chmod(file.c_str(), writable ? 0644 : 0444) != 0) {
		std::fprintf(stderr, "emulator: cannot change the mode of %s\n", file.c_str());
		std::abort();
	}
}

void Testbed::Remove(const std::string& path)
{
	std::lock_guard<std::mutex> hold(fLock);
	UsbNode* node = Find(path);
	if (node == nullptr)
		return;
	// The node is told of the unplugging before its handler and record go. It stays in fNodes,
	// where RecorderAt still finds it.
	node->Unplug();
	umockdev_testbed_detach_ioctl(fTestbed, path.c_str(), nullptr);
	umockdev_testbed_remove_device(fTestbed, node->SysPath().c_str());
}

} // namespace emu
