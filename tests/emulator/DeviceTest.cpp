// Devices other than a supported recorder, and several clients at once.
#include <gtest/gtest.h>
#include <libusb.h>
#include <mutex>
#include <thread>

#include "Fixture.h"
#include "UsbNode.h"

namespace
{

TEST(Devices, OtherDevicesAnswerNoVendorRequest)
{
	emu::Testbed testbed;
	struct {
		uint16_t vendor, product;
	} cases[] = {{0x054C, 0x0087}, {0x1234, 0x5678}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.product);
		std::string node = testbed.AddDevice(c.vendor, c.product);
		UsbClient client(node);
		ASSERT_TRUE(client.IsOpen());
		EXPECT_EQ(client.Vendor(), c.vendor);
		EXPECT_EQ(client.Product(), c.product);
		EXPECT_EQ(client.Send(Bytes("00 18 c3 ff 75 00 00 00")), LIBUSB_ERROR_PIPE);
	}
}

TEST(Devices, EveryModelIsItsOwnNode)
{
	emu::Testbed testbed;
	for (uint16_t product : {0x0075, 0x0080, 0x0081, 0x0084, 0x0085, 0x0086}) {
		SCOPED_TRACE(product);
		emu::EmuDisc disc = ThreeTracks();
		disc.productId = product;
		UsbClient client(testbed.AddRecorder(disc));
		ASSERT_TRUE(client.IsOpen());
		EXPECT_EQ(client.Product(), product);
		EXPECT_EQ(Hex(client.Exchange(Bytes("00 18 c5 ff 00 00 00 00"))),
		          "09 18 c5 00 00 00 00 00");
	}
}

TEST(Devices, DescriptorsAsUsbfsServesThem)
{
	// Device: bcdUSB 1.10, bMaxPacketSize0 8; configuration 1; interface 0
	// of class 0xFF; bulk OUT 0x02 and IN 0x81.
	EXPECT_EQ(Hex(emu::DeviceDescriptors(0x054C, 0x0084)),
	          "12 01 10 01 00 00 00 08 4c 05 84 00 00 01 01 02 00 01 "
	          "09 02 20 00 01 01 00 80 32 "
	          "09 04 00 00 02 ff 00 00 00 "
	          "07 05 02 02 40 00 00 "
	          "07 05 81 02 40 00 00");
}

const char* kPosition =
    "00 18 09 80 01 04 30 88 02 00 30 88 05 00 30 00 03 00 30 00 02 00 ff 00 00 00 00 00";
const char* kTitle = "00 18 06 02 20 18 02 00 00 30 00 0a 00 ff 00 00 00 00 00";
const char* kLength = "00 18 06 02 20 10 01 00 02 30 00 01 00 ff 00 00 00 00 00";
const char* kPlay = "00 18 c3 ff 75 00 00 00";

// Four threads on one handle, as the program's threads share the recorder.
void Hammer(UsbClient& client, std::mutex* exchangeLock, int thread, int& mismatches)
{
	const char* commands[] = {kPosition, kTitle, kLength, kPlay};
	std::vector<uint8_t> command = Bytes(commands[thread % 4]);
	for (int i = 0; i < 40; ++i) {
		std::unique_lock<std::mutex> hold;
		if (exchangeLock != nullptr)
			hold = std::unique_lock<std::mutex>(*exchangeLock);
		std::vector<uint8_t> reply = client.Exchange(command);
		if (reply.size() < 3 || reply[2] != command[2])
			++mismatches;
	}
}

TEST_F(RecorderTest, SerialisedThreadsDropNoReply)
{
	std::mutex exchangeLock;
	int mismatches[4] = {};
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; ++t)
		threads.emplace_back(Hammer, std::ref(*fClient), &exchangeLock, t, std::ref(mismatches[t]));
	for (std::thread& t : threads)
		t.join();
	EXPECT_EQ(Model().DroppedReplies(), 0);
	EXPECT_EQ(mismatches[0] + mismatches[1] + mismatches[2] + mismatches[3], 0);
	EXPECT_EQ(Model().Commands().size(), 160u);
}

TEST_F(RecorderTest, InterleavedThreadsDoNotCrashIt)
{
	int mismatches[4] = {};
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; ++t)
		threads.emplace_back(Hammer, std::ref(*fClient), nullptr, t, std::ref(mismatches[t]));
	for (std::thread& t : threads)
		t.join();
	// Every command arrived; the recorder still answers.
	EXPECT_EQ(Model().Commands().size(), 160u);
	EXPECT_EQ(Hex(fClient->Exchange(Bytes("00 18 c5 ff 00 00 00 00"))), "09 18 c5 00 00 00 00 00");
}

} // namespace
