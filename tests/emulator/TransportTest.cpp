// The USB path: descriptors, the three transfers of an exchange, bus scans.
#include <gtest/gtest.h>
#include <libusb.h>

#include "Testbed.h"
#include "UsbClient.h"

namespace
{

emu::EmuDisc ThreeTracks()
{
	emu::EmuDisc disc;
	disc.rawTitle = "0;Test//1-2;A//";
	disc.tracks = {{"One", 3, 5, 7, emu::kEncodingSP, emu::kChannelsStereo, false},
	               {"", 4, 0, 0, emu::kEncodingLP2, emu::kChannelsStereo, false},
	               {"Three", 12, 34, 56, emu::kEncodingLP4, emu::kChannelsMono, true}};
	return disc;
}

TEST(Transport, NodePathAndDescriptor)
{
	emu::Testbed testbed;
	std::string node = testbed.AddRecorder(ThreeTracks());
	EXPECT_EQ(node, "/dev/bus/usb/001/002");
	UsbClient client(node);
	ASSERT_TRUE(client.IsOpen());
	EXPECT_EQ(client.Vendor(), 0x054C);
	EXPECT_EQ(client.Product(), 0x0084);
}

TEST(Transport, OneExchange)
{
	emu::Testbed testbed;
	std::string node = testbed.AddRecorder(ThreeTracks());
	UsbClient client(node);
	ASSERT_TRUE(client.IsOpen());
	EXPECT_EQ(client.Send(Bytes("00 18 c3 ff 75 00 00 00")), 8);
	// The first byte says a reply is waiting, the second is the request that UsbClient::Read uses,
	// and the last two are the length, low byte first: 8.
	EXPECT_EQ(Hex(client.Poll()), "01 81 08 00");
	EXPECT_EQ(Hex(client.Read(8)), "09 18 c3 00 75 00 00 00");
	// Reading the reply consumes it, so the next poll announces nothing.
	EXPECT_EQ(Hex(client.Poll()), "00 00 00 00");
	EXPECT_EQ(testbed.RecorderAt(node).State(), emu::TransportState::kPlaying);
	// One send, two polls and one read make 4; opening the device does not count.
	EXPECT_EQ(testbed.RecorderAt(node).TransferCount(), 4);
}

} // namespace
