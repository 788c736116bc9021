// Deck mode: slow commands answer an interim reply first, the final one
// once the deck is done; polled through libusb.
#include <climits>
#include <gtest/gtest.h>

#include "RecorderFixture.h"

namespace
{

const char* kPosition =
    "00 18 09 80 01 04 30 88 02 00 30 88 05 00 30 00 03 00 30 00 02 00 ff 00 00 00 00 00";

class DeckTest : public RecorderTest
{
protected:
	// The command sent and its interim reply read.
	void SendAndReadInterim(const std::string& command)
	{
		ASSERT_GT(fClient->Send(Bytes(command)), 0);
		std::vector<uint8_t> poll = fClient->Poll();
		ASSERT_EQ(poll.size(), 4u);
		std::string interim = "0f" + command.substr(2);
		EXPECT_EQ(Hex(fClient->Read(poll[2])), interim);
	}
};

TEST_F(DeckTest, SlowCommandsAnswerInterimThenFinalAfterKPolls)
{
	const struct {
		const char* command;
		const char* final;
	} cases[] = {
	    {"00 18 c3 ff 75 00 00 00", "09 18 c3 00 75 00 00 00"},
	    {"00 18 c5 ff 00 00 00 00", "09 18 c5 00 00 00 00 00"},
	    {"00 18 50 ff 01 00 00 00 00 00 02", "09 18 50 00 01 00 00 00 00 00 02"},
	};
	Model().SetDeck(emu::DeckTiming{2, std::chrono::milliseconds(0)});
	for (const auto& c : cases) {
		SCOPED_TRACE(c.command);
		SendAndReadInterim(c.command);
		EXPECT_TRUE(Model().HasFinalReply());
		EXPECT_EQ(Hex(fClient->Poll()), "00 00 00 00");
		EXPECT_EQ(Hex(fClient->Poll()), "00 00 00 00");
		std::vector<uint8_t> poll = fClient->Poll();
		ASSERT_EQ(poll.size(), 4u);
		EXPECT_EQ(Hex(fClient->Read(poll[2])), c.final);
		EXPECT_FALSE(Model().HasFinalReply());
		EXPECT_EQ(Hex(fClient->Poll()), "00 00 00 00");
	}
	// A query is answered at once, as by a portable.
	fClient->Send(Bytes(kPosition));
	EXPECT_EQ(Hex(fClient->Poll()), "01 81 29 00");
}

TEST_F(DeckTest, HeldFinalReplyWaitsForRelease)
{
	Model().SetDeck(emu::DeckTiming{INT_MAX, std::chrono::milliseconds(0)});
	SendAndReadInterim("00 18 c3 ff 75 00 00 00");
	for (int i = 0; i < 20; i++)
		EXPECT_EQ(Hex(fClient->Poll()), "00 00 00 00");
	Model().ReleaseFinalReply();
	EXPECT_EQ(Hex(fClient->Poll()), "01 81 08 00");
	EXPECT_EQ(Hex(fClient->Read(8)), "09 18 c3 00 75 00 00 00");
}

TEST_F(DeckTest, NewCommandDropsTheHeldFinalReply)
{
	Model().SetDeck(emu::DeckTiming{INT_MAX, std::chrono::milliseconds(0)});
	SendAndReadInterim("00 18 c3 ff 75 00 00 00");
	fClient->Send(Bytes(kPosition));
	EXPECT_FALSE(Model().HasFinalReply());
	EXPECT_EQ(Model().DroppedReplies(), 1);
	EXPECT_EQ(Hex(fClient->Poll()), "01 81 29 00");
}

TEST_F(DeckTest, FinalReplyWaitsForTheDelayToo)
{
	// No clock is raced: the delay is far longer than the test runs.
	Model().SetDeck(emu::DeckTiming{0, std::chrono::hours(1)});
	SendAndReadInterim("00 18 c5 ff 00 00 00 00");
	EXPECT_EQ(Hex(fClient->Poll()), "00 00 00 00");
	Model().ReleaseFinalReply();
	EXPECT_EQ(Hex(fClient->Poll()), "01 81 08 00");
}

} // namespace
