// The disc file format.
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

#include "Disc.h"

namespace
{

// The text mixes the forms the parser accepts: comments, blank lines, a CRLF ending, keys and
// format words in either case, and any spacing around = and |.
TEST(DiscFile, ParsesEveryField)
{
	emu::EmuDisc disc;
	std::string error;
	ASSERT_TRUE(emu::ParseDisc("# a comment\n"
	                           "\n"
	                           "Title = 0;Disc//1-2;Side A//\r\n"
	                           "model = 0x0081\n"
	                           "track = 3:05.07 | SP | Intro\n"
	                           "track = 72:10 | lp2 mono protected |\n"
	                           "track=0:59.86|LP4 stereo|  Left | Right  \n",
	                           disc, &error))
	    << error;
	EXPECT_EQ(disc.rawTitle, "0;Disc//1-2;Side A//");
	EXPECT_EQ(disc.productId, 0x0081);
	EXPECT_TRUE(disc.present);
	// The rows also show the defaults: stereo when no channel word is given, zero frames when the
	// length has none. Only the first two bars separate fields, so "Left | Right" keeps its own,
	// and 59.86 has the highest seconds and frames allowed.
	const emu::EmuTrack expected[] = {
	    {"Intro", 3, 5, 7, emu::kEncodingSP, emu::kChannelsStereo, false},
	    {"", 72, 10, 0, emu::kEncodingLP2, emu::kChannelsMono, true},
	    {"Left | Right", 0, 59, 86, emu::kEncodingLP4, emu::kChannelsStereo, false},
	};
	// The loop below indexes both lists, so a different count has to stop the test here.
	ASSERT_EQ(disc.tracks.size(), std::size(expected));
	for (size_t i = 0; i < disc.tracks.size(); ++i) {
		SCOPED_TRACE(i);
		const emu::EmuTrack& got = disc.tracks[i];
		const emu::EmuTrack& want = expected[i];
		EXPECT_EQ(got.title, want.title);
		// Comparing the numbers as one vector makes a failure print all of a track's fields at
		// once.
		EXPECT_EQ(std::vector<int>({got.minutes, got.seconds, got.frames, got.encoding,
		                            got.channels, got.protectedTrack}),
		          std::vector<int>({want.minutes, want.seconds, want.frames, want.encoding,
		                            want.channels, want.protectedTrack}));
	}
}

TEST(DiscFile, NoDisc)
{
	emu::EmuDisc disc;
	// The error pointer may be null when the caller doesn't want the message.
	ASSERT_TRUE(emu::ParseDisc("present = no\n", disc, nullptr));
	EXPECT_FALSE(disc.present);
	// The product id a disc has when the file names no model.
	EXPECT_EQ(disc.productId, 0x0084);
}

TEST(DiscFile, CapacityAndWriteProtection)
{
	emu::EmuDisc disc;
	// An empty text is a valid disc, which leaves the defaults to be seen: 80 minutes and not
	// protected.
	ASSERT_TRUE(emu::ParseDisc("", disc, nullptr));
	EXPECT_EQ(disc.capacitySeconds, 80 * 60);
	EXPECT_FALSE(disc.writeProtected);
	ASSERT_TRUE(emu::ParseDisc("capacity = 74:30\nWrite-Protect = yes\n", disc, nullptr));
	// Capacity is kept in seconds, so 74:30 is 4470.
	EXPECT_EQ(disc.capacitySeconds, 74 * 60 + 30);
	EXPECT_TRUE(disc.writeProtected);
}

TEST(DiscFile, FormatReadsBack)
{
	emu::EmuDisc disc;
	std::string error;
	ASSERT_TRUE(emu::LoadDiscFile(std::string(KORVANE_DISC_DIR) + "/demo.disc", disc, &error));
	// These fields are moved off their defaults, as a default would come back even if the
	// formatter left the line out.
	disc.writeProtected = true;
	disc.capacitySeconds = 74 * 60 + 5;
	disc.present = false;
	emu::EmuDisc back;
	ASSERT_TRUE(emu::ParseDisc(emu::FormatDisc(disc), back, &error)) << error;
	// The two texts are compared rather than the structs, so every field the formatter writes
	// takes part.
	EXPECT_EQ(emu::FormatDisc(back), emu::FormatDisc(disc));
	EXPECT_EQ(back.tracks.size(), disc.tracks.size());
	EXPECT_TRUE(back.writeProtected);
	EXPECT_EQ(back.capacitySeconds, 74 * 60 + 5);
	// Pins the written form of a track line: seconds with a leading zero, frames after the point,
	// then encoding and channels.
	EXPECT_NE(emu::FormatDisc(back).find("track = 3:09.21 | LP4 mono | Radio Edit\n"),
	          std::string::npos);
}

// The full-width titles are kept in hex beside the others, and only where
// there is one: a disc file without them reads and writes as before.
TEST(DiscFile, WideTitlesReadBack)
{
	// Already laid out as the formatter writes it, in the same order, except for the one
	// lower-case b, which shows that hex is read in either case.
	const std::string text = "title = ??\n"
	                         "model = 0x0084\npresent = yes\ncapacity = 80:00\n"
	                         "write-protect = no\n"
	                         "wide-title = 938C8b9E\n"
	                         "track = 3:00.00 | SP | ??\n"
	                         "track-wide = 82D082E7\n"
	                         "track = 1:00.00 | SP | Plain\n";
	emu::EmuDisc disc;
	std::string error;
	ASSERT_TRUE(emu::ParseDisc(text, disc, &error)) << error;
	EXPECT_EQ(disc.wideTitle, "\x93\x8C\x8B\x9E");
	ASSERT_EQ(disc.tracks.size(), 2u);
	EXPECT_EQ(disc.tracks[0].wideTitle, "\x82\xD0\x82\xE7");
	EXPECT_EQ(disc.tracks[1].wideTitle, "");
	// The formatter writes hex in capitals, so that b is the only difference from the input. The
	// exact match also shows that the plain track gets no track-wide line.
	std::string upper = text;
	upper.replace(upper.find("8b9E"), 4, "8B9E");
	EXPECT_EQ(emu::FormatDisc(disc), upper);

	disc.wideTitle.clear();
	disc.tracks[0].wideTitle.clear();
	EXPECT_EQ(emu::FormatDisc(disc).find("wide"), std::string::npos);
}

// Each message carries the number of the offending line, and several rows sit just past a limit:
// 0x10000 is one more than 16 bits hold, 60 seconds and 87 frames are the first values refused.
TEST(DiscFile, RejectsBadInputWithTheLine)
{
	struct {
		const char* text;
		const char* error;
	} cases[] = {
	    {"title = x\nnonsense\n", "line 2: expected 'key = value'"},
	    {"colour = red\n", "line 1: unknown key 'colour'"},
	    {"model = 0x10000\n", "line 1: model must be a 16-bit product id such as 0x0084"},
	    {"model = 84x\n", "line 1: model must be a 16-bit product id such as 0x0084"},
	    {"present = maybe\n", "line 1: present must be yes or no"},
	    {"capacity = 80\n", "line 1: capacity must be M:SS, at most 999:59"},
	    {"capacity = 80:00.10\n", "line 1: capacity must be M:SS, at most 999:59"},
	    {"write-protect = on\n", "line 1: write-protect must be yes or no"},
	    {"track = 3:05.07 SP Intro\n", "line 1: track needs 'length | format | title'"},
	    {"track = 3:5 | SP |\n", "line 1: length must be M:SS or M:SS.FF"},
	    {"track = 3:60 | SP |\n",
	     "line 1: length out of range (seconds below 60, frames below 87)"},
	    {"track = 3:00.87 | SP |\n",
	     "line 1: length out of range (seconds below 60, frames below 87)"},
	    {"track = -3:00 | SP |\n", "line 1: length must be M:SS or M:SS.FF"},
	    {"track = 3:00 | mono |\n", "line 1: missing encoding (SP, LP2 or LP4)"},
	    {"track = 3:00 | SP LP2 |\n", "line 1: more than one encoding"},
	    {"track = 3:00 | SP loud |\n", "line 1: unknown format word 'loud'"},
	    {"wide-title = 938\n", "line 1: wide-title must be hex, two digits a byte"},
	    {"wide-title = 93 8C\n", "line 1: wide-title must be hex, two digits a byte"},
	    {"track-wide = 938C\n", "line 1: track-wide must follow its track"},
	    {"track = 3:00 | SP |\ntrack-wide = zz\n",
	     "line 2: track-wide must be hex, two digits a byte"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.text);
		emu::EmuDisc disc;
		disc.rawTitle = "untouched";
		std::string error;
		EXPECT_FALSE(emu::ParseDisc(c.text, disc, &error));
		EXPECT_EQ(error, c.error);
		EXPECT_EQ(disc.rawTitle, "untouched");
	}
}

TEST(DiscFile, MissingFile)
{
	emu::EmuDisc disc;
	std::string error;
	EXPECT_FALSE(emu::LoadDiscFile("no-such.disc", disc, &error));
	EXPECT_EQ(error, "cannot read no-such.disc");
}

TEST(DiscFile, ShippedDiscs)
{
	const std::string dir = KORVANE_DISC_DIR;
	emu::EmuDisc disc;
	std::string error;
	// The discs load one after another into the same object; only whether they load matters here.
	for (const char* name : {"blank.disc", "three.disc", "nodisc.disc", "demo.disc"})
		EXPECT_TRUE(emu::LoadDiscFile(dir + "/" + name, disc, &error)) << error;

	// The demo disc shows everything a listing has to cope with.
	ASSERT_TRUE(emu::LoadDiscFile(dir + "/demo.disc", disc, &error));
	EXPECT_GE(disc.tracks.size(), 12u);
	// Looks for a group that starts at track 1 and follows another entry of the raw title.
	EXPECT_NE(disc.rawTitle.find("//1-"), std::string::npos);
	bool untitled = false, lp = false, long_ = false;
	int encodings = 0;
	for (const emu::EmuTrack& t : disc.tracks) {
		untitled |= t.title.empty();
		// rfind with position 0 can match only at the start, so this tests for a prefix without
		// searching the rest.
		lp |= t.title.rfind("LP:", 0) == 0;
		long_ |= t.minutes >= 10;
		// One bit for each encoding, counted from SP. SP itself sets bit 0, and LP2 and LP4 set
		// bits 2 and 3.
		encodings |= 1 << (t.encoding - emu::kEncodingSP);
	}
	EXPECT_TRUE(untitled && lp && long_);
	// All three encodings must occur, and nothing at offset 1.
	EXPECT_EQ(encodings, 0b1101);
}

} // namespace
