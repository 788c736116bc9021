// Deck mode: slow commands answer an interim reply first, the final one
// once the deck is done; polled through libusb.
#include <algorithm>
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

TEST_F(DeckTest, InterimAllAnswersEveryCommandFirstWithTheInterimFrame)
{
	const char* commands[] = {
	    kPosition,
	    "00 18 06 02 20 18 01 00 00 30 00 0a 00 ff 00 00 00 00 00",
	    "00 18 06 02 10 10 01 30 00 10 00 ff 00 00 00 00 00",
	    // A refusal, and a command the recorder does not know.
	    "00 18 06 02 20 18 02 00 09 30 00 0a 00 ff 00 00 00 00 00",
	    "00 18 77 ff 00 00",
	    "00 18 c3 ff 75 00 00 00",
	};
	// The play command starts the clock: a frozen one keeps the position
	// query's answer the same from one round to the next.
	Model().FreezeClock(true);
	// Without deck timing the final reply follows at the first poll after
	// the interim one was read; with it, after its polls.
	for (int deckPolls : {-1, 2}) {
		for (const char* command : commands) {
			SCOPED_TRACE(testing::Message() << command << ", deck polls " << deckPolls);
			Model().SetInterimAll(false);
			Model().SetDeck(std::nullopt);
			const std::string atOnce = Hex(fClient->Exchange(Bytes(command)));
			Model().SetInterimAll(true);
			if (deckPolls >= 0)
				Model().SetDeck(emu::DeckTiming{deckPolls, std::chrono::milliseconds(0)});
			SendAndReadInterim(command);
			int empty = -1;
			EXPECT_EQ(Hex(fClient->Await(10, &empty)), atOnce);
			EXPECT_EQ(empty, std::max(deckPolls, 0));
		}
	}
}

TEST_F(DeckTest, LateRepliesDelayTheFinalReplyNotTheInterimOne)
{
	Model().SetDeck(emu::DeckTiming{1, std::chrono::milliseconds(0)});
	Model().SetLateReplies(3);
	SendAndReadInterim("00 18 c5 ff 00 00 00 00");
	int empty = -1;
	EXPECT_EQ(Hex(fClient->Await(10, &empty)), "09 18 c5 00 00 00 00 00");
	EXPECT_EQ(empty, 3);
	// A command a deck answers at once is late by the same polls.
	fClient->Send(Bytes(kPosition));
	EXPECT_EQ(fClient->Await(10, &empty).size(), 41u);
	EXPECT_EQ(empty, 3);
}

} // namespace
