// Replies kept until read: a new command leaves the unread reply in place,
// and each read takes the oldest one.
#include <gtest/gtest.h>

#include "RecorderFixture.h"

namespace
{

const char* kPlay = "00 18 c3 ff 75 00 00 00";
const char* kStop = "00 18 c5 ff 00 00 00 00";
const char* kCount = "00 18 06 02 10 10 01 30 00 10 00 ff 00 00 00 00 00";
const char* kCountReply =
    "09 18 06 02 10 10 01 30 00 10 00 10 00 00 08 00 00 00 06 00 10 00 02 00 03";

class QueuedReplyTest : public RecorderTest
{
protected:
	void SetUp() override
	{
		RecorderTest::SetUp();
		Model().SetQueuedReplies(true);
	}

	// The poll's announcement and the read of what it announced.
	std::string ReadNext()
	{
		std::vector<uint8_t> poll = fClient->Poll();
		if (poll.size() != 4 || poll[0] == 0)
			return "nothing announced";
		return Hex(fClient->Read(poll[2]));
	}
};

TEST_F(QueuedReplyTest, EachReadTakesTheOldestUnreadReply)
{
	fClient->Send(Bytes(kPlay));
	fClient->Send(Bytes(kStop));
	fClient->Send(Bytes(kCount));
	EXPECT_EQ(Model().DroppedReplies(), 0);
	EXPECT_EQ(ReadNext(), "09 18 c3 00 75 00 00 00");
	EXPECT_EQ(ReadNext(), "09 18 c5 00 00 00 00 00");
	EXPECT_EQ(ReadNext(), kCountReply);
	EXPECT_EQ(Hex(fClient->Poll()), "00 00 00 00");
	EXPECT_FALSE(Model().HasPendingReply());
}

TEST_F(QueuedReplyTest, AWriteLeftUnreadAnswersTheNextQuery)
{
	// A disc title write, "New", whose reply the host does not read.
	fClient->Send(Bytes("00 18 07 02 20 18 01 00 00 30 00 0a 00 50 00 00 03 00 00 00 0f 4e 65 77"));
	fClient->Send(Bytes(kCount));
	EXPECT_EQ(ReadNext(), "09 18 07 02 20 18 01 00 00 30 00 0a 00 50 00 00 03 00 00 00 0f");
	EXPECT_EQ(ReadNext(), kCountReply);
}

TEST_F(QueuedReplyTest, ADecksFinalReplyKeepsItsPlace)
{
	Model().SetDeck(emu::DeckTiming{1, std::chrono::milliseconds(0)});
	fClient->Send(Bytes(kPlay));
	fClient->Send(Bytes(kCount));
	EXPECT_EQ(ReadNext(), "0f 18 c3 ff 75 00 00 00");
	EXPECT_EQ(Hex(fClient->Poll()), "00 00 00 00");
	EXPECT_EQ(ReadNext(), "09 18 c3 00 75 00 00 00");
	EXPECT_EQ(ReadNext(), kCountReply);
	EXPECT_EQ(Model().DroppedReplies(), 0);
}

} // namespace
