// The disc title in chunks: each reply holds at most the chunk's bytes from
// the offset the query asks for.
#include <gtest/gtest.h>

#include "RecorderFixture.h"

namespace
{

// The disc title query; [15–16] what remains to read, [17–18] the offset.
std::vector<uint8_t> TitleQuery(int remaining, int offset)
{
	std::vector<uint8_t> query = Bytes("00 18 06 02 20 18 01 00 00 30 00 0a 00 ff 00 00 00 00 00");
	query[15] = static_cast<uint8_t>(remaining >> 8);
	query[16] = static_cast<uint8_t>(remaining);
	query[17] = static_cast<uint8_t>(offset >> 8);
	query[18] = static_cast<uint8_t>(offset);
	return query;
}

int Big16(const std::vector<uint8_t>& reply, size_t at)
{
	return reply[at] << 8 | reply[at + 1];
}

class TitleChunkTest : public RecorderTest
{
protected:
	void UseTitle(const std::string& raw)
	{
		emu::EmuDisc disc = ThreeTracks();
		disc.rawTitle = raw;
		Model().SetDisc(disc);
	}

	// Reads the title as the replies announce it: the first reply's chunk
	// length at [15–16] (6 more), total at [23–24], chunk from [25]; a later
	// one's chunk length at [15–16], offset at [17–18], chunk from [19].
	std::string ReadInChunks(std::vector<size_t>* chunks)
	{
		std::string title;
		size_t total = 1;
		while (title.size() < total) {
			const int done = static_cast<int>(title.size());
			std::vector<uint8_t> reply =
			    fClient->Exchange(TitleQuery(done == 0 ? 0 : static_cast<int>(total) - done, done));
			if (reply.size() < 19 || reply[0] != 0x09)
				return "refused";
			size_t at = 19;
			size_t length = static_cast<size_t>(Big16(reply, 15));
			if (done == 0) {
				total = static_cast<size_t>(Big16(reply, 23));
				length -= 6;
				at = 25;
			} else {
				EXPECT_EQ(Big16(reply, 17), done);
			}
			EXPECT_EQ(reply.size(), at + length);
			title.append(reply.begin() + static_cast<long>(at), reply.end());
			chunks->push_back(length);
			if (length == 0)
				break;
		}
		return title;
	}
};

TEST_F(TitleChunkTest, ATitleReadsWholeInTheChunksTheRepliesAnnounce)
{
	const std::string title = "0;A disc title of 38 bytes//1-2;Gr A//";
	ASSERT_EQ(title.size(), 38u);
	const struct {
		size_t chunk;
		std::string title;
		std::vector<size_t> chunks;
	} cases[] = {
	    {16, title, {16, 16, 6}}, {19, title, {19, 19}}, {1, "0;A//", {1, 1, 1, 1, 1}},
	    {40, title, {38}},        {0, title, {38}},      {16, "", {0}},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(testing::Message() << c.chunk << ": " << c.title);
		UseTitle(c.title);
		Model().SetDiscTitleChunk(c.chunk);
		std::vector<size_t> chunks;
		EXPECT_EQ(ReadInChunks(&chunks), c.title);
		EXPECT_EQ(chunks, c.chunks);
	}
}

TEST_F(TitleChunkTest, RepliesByteForByte)
{
	UseTitle("0;Test//1-2;A//");
	Model().SetDiscTitleChunk(6);
	// The first reply: the title reply's frame around the chunk, the whole
	// length (15) at [23–24].
	EXPECT_EQ(Hex(fClient->Exchange(TitleQuery(0, 0))),
	          "09 18 06 02 20 18 01 00 00 30 00 0a 00 10 00 00 0c 00 00 00 0a 00 0a 00 0f "
	          "30 3b 54 65 73 74");
	EXPECT_EQ(Hex(fClient->Exchange(TitleQuery(9, 6))),
	          "09 18 06 02 20 18 01 00 00 30 00 0a 00 10 00 00 06 00 06 2f 2f 31 2d 32 3b");
	EXPECT_EQ(Hex(fClient->Exchange(TitleQuery(3, 12))),
	          "09 18 06 02 20 18 01 00 00 30 00 0a 00 10 00 00 03 00 0c 41 2f 2f");
	// An offset at or past the end is refused.
	EXPECT_EQ(fClient->Exchange(TitleQuery(0, 15))[0], 0x0A);
	// A title shorter than a chunk answers as the whole title does.
	Model().SetDiscTitleChunk(0);
	const std::string whole = Hex(fClient->Exchange(TitleQuery(0, 0)));
	Model().SetDiscTitleChunk(15);
	EXPECT_EQ(Hex(fClient->Exchange(TitleQuery(0, 0))), whole);
	// Without chunks, a query for an offset is not one the recorder knows.
	Model().SetDiscTitleChunk(0);
	EXPECT_EQ(fClient->Exchange(TitleQuery(9, 6))[0], 0x08);
}

} // namespace
