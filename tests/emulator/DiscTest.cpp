// The disc file format.
#include <gtest/gtest.h>

#include "Disc.h"

namespace
{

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
	ASSERT_EQ(disc.tracks.size(), 3u);
	const emu::EmuTrack& a = disc.tracks[0];
	EXPECT_EQ(a.title, "Intro");
	EXPECT_EQ(a.minutes * 10000 + a.seconds * 100 + a.frames, 30507);
	EXPECT_EQ(a.encoding, emu::kEncodingSP);
	EXPECT_EQ(a.channels, emu::kChannelsStereo);
	EXPECT_FALSE(a.protectedTrack);
	const emu::EmuTrack& b = disc.tracks[1];
	EXPECT_EQ(b.title, "");
	EXPECT_EQ(b.minutes * 10000 + b.seconds * 100 + b.frames, 721000);
	EXPECT_EQ(b.encoding, emu::kEncodingLP2);
	EXPECT_EQ(b.channels, emu::kChannelsMono);
	EXPECT_TRUE(b.protectedTrack);
	EXPECT_EQ(disc.tracks[2].title, "Left | Right");
	EXPECT_EQ(disc.tracks[2].encoding, emu::kEncodingLP4);
}

TEST(DiscFile, NoDisc)
{
	emu::EmuDisc disc;
	ASSERT_TRUE(emu::ParseDisc("present = no\n", disc, nullptr));
	EXPECT_FALSE(disc.present);
	EXPECT_EQ(disc.productId, 0x0084);
}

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
	for (const char* name : {"blank.disc", "three.disc", "nodisc.disc", "demo.disc"})
		EXPECT_TRUE(emu::LoadDiscFile(dir + "/" + name, disc, &error)) << error;

	// The demo disc shows everything a listing has to cope with.
	ASSERT_TRUE(emu::LoadDiscFile(dir + "/demo.disc", disc, &error));
	EXPECT_GE(disc.tracks.size(), 12u);
	EXPECT_NE(disc.rawTitle.find("//1-"), std::string::npos);
	bool untitled = false, lp = false, long_ = false;
	int encodings = 0;
	for (const emu::EmuTrack& t : disc.tracks) {
		untitled |= t.title.empty();
		lp |= t.title.rfind("LP:", 0) == 0;
		long_ |= t.minutes >= 10;
		encodings |= 1 << (t.encoding - emu::kEncodingSP);
	}
	EXPECT_TRUE(untitled && lp && long_);
	EXPECT_EQ(encodings, 0b1101);
}

} // namespace
