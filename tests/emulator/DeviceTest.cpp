// Devices other than a supported recorder, and several clients at once.
#include <gtest/gtest.h>
#include <libusb.h>
#include <mutex>
#include <thread>

#include "RecorderFixture.h"
#include "UsbNode.h"

namespace
{

// Such a device can be found and opened, but it stalls the vendor request, which libusb reports as
// LIBUSB_ERROR_PIPE. The first case shares the recorders' vendor id 0x054C, so the vendor alone
// must not be enough to get an answer.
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

// Reads the product name through the descriptor's string index. A failed read gives an empty
// string, which matches none of the expected names.
std::string ProductString(const UsbClient& client)
{
	// Zeroed so that a failed descriptor read leaves string index 0, which libusb refuses, rather
	// than a random one.
	libusb_device_descriptor device{};
	libusb_get_device_descriptor(libusb_get_device(client.Handle()), &device);
	unsigned char text[64] = {};
	if (libusb_get_string_descriptor_ascii(client.Handle(), device.iProduct, text, sizeof text) < 0)
		return "";
	return reinterpret_cast<char*>(text);
}

TEST(Devices, EveryModelIsItsOwnNode)
{
	emu::Testbed testbed;
	struct {
		uint16_t product;
		const char* name;
	} cases[] = {{0x0075, "Net MD Walkman"}, {0x0080, "Net MD"},
	             {0x0081, "Net MD"},         {0x0084, "Net MD Walkman"},
	             {0x0085, "Net MD Walkman"}, {0x0086, "Net MD Walkman"}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.product);
		emu::EmuDisc disc = ThreeTracks();
		disc.productId = c.product;
		// All the recorders are added to one testbed, so each client must reach its own node and
		// not one from an earlier round.
		UsbClient client(testbed.AddRecorder(disc));
		ASSERT_TRUE(client.IsOpen());
		EXPECT_EQ(client.Vendor(), 0x054C);
		EXPECT_EQ(client.Product(), c.product);
		EXPECT_EQ(ProductString(client), c.name);
		// A full exchange on top of the descriptors shows that the node answers commands under
		// this product id too.
		EXPECT_EQ(Hex(client.Exchange(Bytes("00 18 c5 ff 00 00 00 00"))),
		          "09 18 c5 00 00 00 00 00");
	}
}

TEST_F(RecorderTest, DescriptorsAsLibusbReadsThem)
{
	libusb_device* device = libusb_get_device(fClient->Handle());
	libusb_device_descriptor d{};
	ASSERT_EQ(libusb_get_device_descriptor(device, &d), 0);
	// USB release numbers are binary-coded decimal: 0x0110 is USB 1.1.
	EXPECT_EQ(d.bcdUSB, 0x0110);
	EXPECT_EQ(d.bMaxPacketSize0, 8);
	EXPECT_EQ(d.bNumConfigurations, 1);
	EXPECT_EQ(libusb_get_device_speed(device), LIBUSB_SPEED_FULL);
	int configuration = 0;
	EXPECT_EQ(libusb_get_configuration(fClient->Handle(), &configuration), 0);
	EXPECT_EQ(configuration, 1);

	libusb_config_descriptor* config = nullptr;
	ASSERT_EQ(libusb_get_config_descriptor(device, 0, &config), 0);
	EXPECT_EQ(config->bConfigurationValue, 1);
	ASSERT_EQ(config->bNumInterfaces, 1);
	// This reference points into the configuration that libusb allocated, so it is valid only
	// until the configuration is freed at the end.
	const libusb_interface_descriptor& interface = config->interface[0].altsetting[0];
	EXPECT_EQ(interface.bInterfaceNumber, 0);
	EXPECT_EQ(interface.bInterfaceClass, 0xFF);
	ASSERT_EQ(interface.bNumEndpoints, 2);
	std::string endpoints;
	for (int i = 0; i < 2; ++i) {
		const libusb_endpoint_descriptor& e = interface.endpoint[i];
		// The low two bits of bmAttributes are the transfer type, and 2 is bulk. In the address
		// the top bit is the direction, so the expected text means bulk out on endpoint 2 and bulk
		// in on endpoint 1.
		endpoints += Hex({e.bEndpointAddress, static_cast<uint8_t>(e.bmAttributes & 0x03)}) + ";";
	}
	EXPECT_EQ(endpoints, "02 02;81 02;");
	libusb_free_config_descriptor(config);
}

const char* kPosition =
    "00 18 09 80 01 04 30 88 02 00 30 88 05 00 30 00 03 00 30 00 02 00 ff 00 00 00 00 00";
const char* kTitle = "00 18 06 02 20 18 02 00 00 30 00 0a 00 ff 00 00 00 00 00";
const char* kLength = "00 18 06 02 20 10 01 00 02 30 00 01 00 ff 00 00 00 00 00";
const char* kPlay = "00 18 c3 ff 75 00 00 00";

// Four threads on one handle, as the program's threads share the recorder.
void Hammer(UsbClient& client, std::mutex* exchangeLock, int thread, int& mismatches)
{
	// The thread number picks the command, so each of the four threads repeats one of its own 40
	// times.
	const char* commands[] = {kPosition, kTitle, kLength, kPlay};
	std::vector<uint8_t> command = Bytes(commands[thread % 4]);
	for (int i = 0; i < 40; ++i) {
		// Starts without a mutex, and stays that way if no lock was passed. Otherwise it is
		// released at the end of each round, which lets the other threads in between exchanges.
		std::unique_lock<std::mutex> hold;
		if (exchangeLock != nullptr)
			hold = std::unique_lock<std::mutex>(*exchangeLock);
		// The lock must span the whole exchange, not single transfers: the recorder holds one
		// reply at a time, and a command from another thread would replace it before it was read.
		std::vector<uint8_t> reply = client.Exchange(command);
		// Byte 2 is the opcode, which a reply repeats: 09 for position, 06 for title and length,
		// c3 for play. The size test comes first so that an empty reply counts as a mismatch.
		if (reply.size() < 3 || reply[2] != command[2])
			++mismatches;
	}
}

TEST_F(RecorderTest, SerialisedThreadsDropNoReply)
{
	std::mutex exchangeLock;
	int mismatches[4] = {};
	std::vector<std::thread> threads;
	// Each thread counts in its own slot, so the counters need no lock. std::ref is needed because
	// std::thread would otherwise copy its arguments.
	for (int t = 0; t < 4; ++t)
		threads.emplace_back(Hammer, std::ref(*fClient), &exchangeLock, t, std::ref(mismatches[t]));
	for (std::thread& t : threads)
		t.join();
	EXPECT_EQ(Model().DroppedReplies(), 0);
	EXPECT_EQ(mismatches[0] + mismatches[1] + mismatches[2] + mismatches[3], 0);
	// Four threads with 40 exchanges each.
	EXPECT_EQ(Model().Commands().size(), 160u);
}

TEST_F(RecorderTest, InterleavedThreadsDoNotCrashIt)
{
	// The counts are collected but not checked: without the lock a thread may well read another's
	// reply or none.
	int mismatches[4] = {};
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; ++t)
		threads.emplace_back(Hammer, std::ref(*fClient), nullptr, t, std::ref(mismatches[t]));
	for (std::thread& t : threads)
		t.join();
	// Every command arrived; the recorder still answers.
	EXPECT_EQ(Model().Commands().size(), 160u);
	// Run after the joins, with nothing else on the handle, so the reply has to be exact again.
	EXPECT_EQ(Hex(fClient->Exchange(Bytes("00 18 c5 ff 00 00 00 00"))), "09 18 c5 00 00 00 00 00");
}

} // namespace
