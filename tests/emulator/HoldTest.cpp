// Holding a command: the client waits inside its send until the test lets
// it go, and whatever the test switches meanwhile applies from there on.
#include <gtest/gtest.h>
#include <libusb.h>

#include <future>

#include "RecorderFixture.h"

namespace
{

const char* kPlay = "00 18 c3 ff 75 00 00 00";
const char* kStop = "00 18 c5 ff 00 00 00 00";

TEST_F(RecorderTest, HoldKeepsTheNthMatchingCommandUntilReleased)
{
	// The second play control is held; the stop in between does not match.
	Model().Hold().Set(Bytes("00 18 c3"), 2);
	EXPECT_EQ(Hex(fClient->Exchange(Bytes(kPlay))), "09 18 c3 00 75 00 00 00");
	EXPECT_EQ(Hex(fClient->Exchange(Bytes(kStop))), "09 18 c5 00 00 00 00 00");
	std::future<int> sent =
	    std::async(std::launch::async, [&] { return fClient->Send(Bytes(kPlay)); });
	ASSERT_TRUE(Model().Hold().WaitHeld());
	EXPECT_TRUE(Model().Hold().Holding());
	// Not yet taken in, and the model answers the test meanwhile.
	EXPECT_EQ(Model().State(), emu::TransportState::kStopped);
	EXPECT_EQ(Model().Commands().size(), 2u);
	Model().Hold().Release();
	EXPECT_EQ(sent.get(), 8);
	EXPECT_EQ(Model().State(), emu::TransportState::kPlaying);
	// Released once: later matches pass.
	EXPECT_FALSE(Model().Hold().Holding());
	EXPECT_EQ(fClient->Send(Bytes(kPlay)), 8);
}

TEST_F(RecorderTest, AHeldCommandFailsWhenTheRecorderIsUnpluggedMeanwhile)
{
	Model().Hold().Set({});
	std::future<int> sent =
	    std::async(std::launch::async, [&] { return fClient->Send(Bytes(kPlay)); });
	ASSERT_TRUE(Model().Hold().WaitHeld());
	Model().UnplugFrom(Model().TransferCount());
	Model().Hold().Release();
	EXPECT_EQ(sent.get(), LIBUSB_ERROR_NO_DEVICE);
	EXPECT_TRUE(Model().Commands().empty());
}

TEST_F(RecorderTest, AHoldNotReachedCanBeDropped)
{
	Model().Hold().Set(Bytes("00 18 c5"));
	EXPECT_FALSE(Model().Hold().WaitHeld(std::chrono::milliseconds(0)));
	Model().Hold().Release();
	EXPECT_EQ(fClient->Send(Bytes(kStop)), 8);
}

} // namespace
