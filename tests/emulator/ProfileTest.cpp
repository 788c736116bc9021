// The named recorders: each profile shows its behaviour at the wire, and
// applying one undoes the one before.
#include <gtest/gtest.h>

#include "Profile.h"
#include "RecorderFixture.h"

namespace
{

const char* kPlay = "00 18 c3 ff 75 00 00 00";
const char* kPlayed = "09 18 c3 00 75 00 00 00";
const char* kTitle = "00 18 06 02 20 18 01 00 00 30 00 0a 00 ff 00 00 00 00 00";
const char* kStatusBlock = "00 18 09 80 01 02 30 88 00 00 30 88 04 00 ff 00 00 00 00 00";
const char* kDiscWrite = "00 18 07 02 20 18 01 00 00 30 00 0a 00 50 00 00 01 00 00 00 0f 58";
const char* kTitlePastTheEnd = "00 18 06 02 20 18 02 00 09 30 00 0a 00 ff 00 00 00 00 00";

TEST(Profile, NamesAndUnknownNames)
{
	EXPECT_EQ(emu::ProfileNames(), (std::vector<std::string>{"portable", "deck", "slow", "queued",
	                                                         "descriptor", "chunked", "minimal"}));
	emu::Recorder recorder(ThreeTracks());
	EXPECT_FALSE(emu::ApplyProfile(recorder, "Deck"));
	EXPECT_FALSE(emu::ApplyProfile(recorder, ""));
}

class ProfileTest : public RecorderTest
{
protected:
	// The replies to the steps ("." reads the next reply, anything else is
	// sent), each as "N: reply", N the empty polls before it.
	std::string Run(const std::vector<std::string>& steps)
	{
		std::string out;
		for (const std::string& step : steps) {
			if (step != ".") {
				fClient->Send(Bytes(step));
				continue;
			}
			int empty = -1;
			const std::string reply = Hex(fClient->Await(1000, &empty));
			out += std::to_string(empty) + ": " + reply + "\n";
		}
		return out;
	}
};

TEST_F(ProfileTest, EachProfileAnswersAsItsRecorder)
{
	const std::string title = "0;Test//1-2;A//";
	const struct {
		const char* profile;
		std::vector<std::string> steps;
		std::string out;
	} cases[] = {
	    {"portable", {kPlay, "."}, std::string("0: ") + kPlayed + "\n"},
	    {"deck",
	     {kTitle, ".", "."},
	     "0: 0f 18 06 02 20 18 01 00 00 30 00 0a 00 ff 00 00 00 00 00\n"
	     "2: 09 18 06 02 20 18 01 00 00 30 00 0a 00 10 00 00 15 00 00 00 13 00 0a 00 0f 30 3b 54 "
	     "65 73 74 2f 2f 31 2d 32 3b 41 2f 2f\n"},
	    {"slow",
	     {kPlay, ".", "00 18 40 ff 00 00", "."},
	     std::string("3: ") + kPlayed + "\n60: 09 18 40 00 00 00\n"},
	    {"queued",
	     {kTitlePastTheEnd, kPlay, ".", "."},
	     "0: 0a 18 06 02 20 18 02 00 09 30 00 0a 00 ff 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
	     "00 00\n0: " +
	         std::string(kPlayed) + "\n"},
	    {"descriptor",
	     {kDiscWrite, ".", "00 18 08 10 18 01 03 00", ".", kDiscWrite, "."},
	     "0: 0a 18 07 02 20 18 01 00 00 30 00 0a 00 50 00 00 01 00 00 00 0f 58\n"
	     "0: 09 18 08 10 18 01 03 00\n"
	     "0: 09 18 07 02 20 18 01 00 00 30 00 0a 00 50 00 00 01 00 00 00 0f\n"},
	    // Title bytes 16 at most: the whole 15 fit; the total is announced.
	    {"chunked",
	     {kTitle, "."},
	     "0: 09 18 06 02 20 18 01 00 00 30 00 0a 00 10 00 00 15 00 00 00 13 00 0a 00 0f 30 3b 54 "
	     "65 73 74 2f 2f 31 2d 32 3b 41 2f 2f\n"},
	    {"minimal",
	     {kStatusBlock, ".", kPlay, "."},
	     "0: 08 18 09 80 01 02 30 88 00 00 30 88 04 00 ff 00 00 00 00 00\n0: " +
	         std::string(kPlayed) + "\n"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.profile);
		Model().SetDisc(ThreeTracks());
		ASSERT_TRUE(emu::ApplyProfile(Model(), c.profile));
		EXPECT_EQ(Run(c.steps), c.out);
	}
}

TEST_F(ProfileTest, ChunkedAnswersALongTitleInChunks)
{
	emu::EmuDisc disc = ThreeTracks();
	disc.rawTitle = "0;A disc title longer than a chunk//";
	Model().SetDisc(disc);
	ASSERT_TRUE(emu::ApplyProfile(Model(), "chunked"));
	std::vector<uint8_t> reply = fClient->Exchange(Bytes(kTitle));
	ASSERT_EQ(reply.size(), 25u + 16u);
	EXPECT_EQ(reply[24], disc.rawTitle.size());
}

TEST_F(ProfileTest, AProfileUndoesTheOneBefore)
{
	for (const std::string& name : emu::ProfileNames()) {
		SCOPED_TRACE(name);
		Model().SetDisc(ThreeTracks());
		ASSERT_TRUE(emu::ApplyProfile(Model(), name));
		ASSERT_TRUE(emu::ApplyProfile(Model(), "portable"));
		EXPECT_EQ(Run({kStatusBlock, kPlay, ".", kDiscWrite, "."}),
		          std::string("0: ") + kPlayed + "\n" +
		              "0: 09 18 07 02 20 18 01 00 00 30 00 0a 00 50 00 00 01 00 00 00 0f\n");
	}
}

} // namespace
