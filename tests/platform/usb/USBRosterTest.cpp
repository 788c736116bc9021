// The bus scan and the arrival watch of the USB kit, against emulated
// devices served through umockdev.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <Testbed.h>
#include <USBRoster.h>

namespace
{

// Only the product id is set. The other fields keep their defaults, and the tests expect such a
// recorder to show vendor 054c.
emu::EmuDisc Disc(uint16_t product)
{
	emu::EmuDisc disc;
	disc.productId = product;
	return disc;
}

// Turns each device into one line of node, ids and name, so that a whole list can be compared at
// once. Padding to four digits keeps 0x0084 as "0084".
std::vector<std::string> Describe(const std::vector<usb_device_info>& devices)
{
	std::vector<std::string> lines;
	for (const usb_device_info& d : devices) {
		char ids[16];
		snprintf(ids, sizeof(ids), "%04x:%04x", d.vendor, d.product);
		lines.push_back(d.node + " " + ids + " " + d.name);
	}
	return lines;
}

// Keeps what DeviceAdded reported and lets the test wait for it.
class Watcher : public USBRoster
{
public:
	// Stops the watch while the lock, the condition and the list still exist. The base destructor
	// runs after they are gone, too late for a DeviceAdded call still under way.
	~Watcher() override { Stop(); }

	// On a timeout this returns what has arrived so far, possibly fewer than count, so callers
	// still have to check the result.
	std::vector<usb_device_info> WaitFor(size_t count)
	{
		std::unique_lock<std::mutex> hold(fLock);
		// A generous bound: the arrival itself is what is waited for.
		fChanged.wait_for(hold, std::chrono::seconds(60), [&] { return fAdded.size() >= count; });
		return fAdded;
	}

protected:
	void DeviceAdded(const usb_device_info& device) override
	{
		std::lock_guard<std::mutex> hold(fLock);
		fAdded.push_back(device);
		fChanged.notify_all();
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<usb_device_info> fAdded;
};

} // namespace

TEST(USBRoster, ScanFindsEveryDeviceWithItsNodeIdsAndName)
{
	emu::Testbed testbed;
	std::string walkman = testbed.AddRecorder(Disc(0x0084));
	std::string deck = testbed.AddRecorder(Disc(0x0081));
	std::string other = testbed.AddDevice(0x046D, 0xC077);

	// The expected list is in plug-in order and includes the device of another vendor: the scan
	// does not filter by maker.
	std::vector<usb_device_info> devices;
	ASSERT_TRUE(USBRoster::Scan(devices));
	EXPECT_EQ(Describe(devices), (std::vector<std::string>{walkman + " 054c:0084 Net MD Walkman",
	                                                       deck + " 054c:0081 Net MD",
	                                                       other + " 046d:c077 Net MD Walkman"}));
}

TEST(USBRoster, ScanOfAnEmptyBusFindsNothing)
{
	emu::Testbed testbed;
	std::vector<usb_device_info> devices;
	// An empty bus counts as a successful scan, so true does not mean that a device was found.
	EXPECT_TRUE(USBRoster::Scan(devices));
	EXPECT_TRUE(devices.empty());
}

TEST(USBRoster, ScanAfterUnplugLeavesTheDeviceOut)
{
	emu::Testbed testbed;
	std::string gone = testbed.AddRecorder(Disc(0x0084));
	std::string kept = testbed.AddRecorder(Disc(0x0085));
	testbed.Remove(gone);

	std::vector<usb_device_info> devices;
	ASSERT_TRUE(USBRoster::Scan(devices));
	// The size is asserted first because indexing an empty vector is undefined.
	ASSERT_EQ(devices.size(), 1u);
	EXPECT_EQ(devices[0].node, kept);
}

TEST(USBRoster, WatchReportsOnlyDevicesPluggedInAfterStart)
{
	emu::Testbed testbed;
	testbed.AddRecorder(Disc(0x0084));
	// Declared after the testbed and so destroyed before it: the watch ends while the emulated bus
	// still exists.
	Watcher watcher;
	ASSERT_EQ(watcher.Start(), B_OK);

	std::string first = testbed.AddRecorder(Disc(0x0085));
	std::string second = testbed.AddDevice(0x046D, 0xC077);
	// Had the recorder present before Start been reported as well, it would appear in this list
	// and the comparison would fail.
	std::vector<usb_device_info> added = watcher.WaitFor(2);
	EXPECT_EQ(Describe(added), (std::vector<std::string>{first + " 054c:0085 Net MD Walkman",
	                                                     second + " 046d:c077 Net MD Walkman"}));
}

TEST(USBRoster, StopEndsTheWatchAndStartResumesIt)
{
	emu::Testbed testbed;
	Watcher watcher;
	ASSERT_EQ(watcher.Start(), B_OK);
	watcher.Stop();
	// The second call checks that stopping an already stopped watch does no harm to the restart
	// below.
	watcher.Stop();
	ASSERT_EQ(watcher.Start(), B_OK);
	std::string node = testbed.AddRecorder(Disc(0x0086));
	std::vector<usb_device_info> added = watcher.WaitFor(1);
	ASSERT_EQ(added.size(), 1u);
	EXPECT_EQ(added[0].node, node);
}
