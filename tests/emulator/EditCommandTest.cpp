// The status, editing and control commands beyond the track table:
// replies byte for byte, and what each does to the model.
#include <gtest/gtest.h>

#include "RecorderFixture.h"

namespace
{

// Plain character pointers are enough, since no row here builds its text.
struct ReplyCase {
	const char* name;
	const char* command;
	const char* reply;
};

// Lengths nest here as in the title replies. In the capacity reply three times of 7 bytes each and
// the 80 00 before them make 17 (23), then 1b (27) and 1d (29). Times are decimal digits, so 01 20
// 00 00 is 1:20:00, the default 80 minutes. A track change ends in 80 01 for the next track, and
// an unknown value such as 00 07 is refused. Seeking to 00 03 05 07 is refused because it isn't
// inside track 0.
const ReplyCase kReplies[] = {
    {"disc flags", "00 18 06 01 10 10 00 ff 00 00 01 00 0b",
     "09 18 06 01 10 10 00 10 00 00 01 00 0b 10"},
    {"capacity", "00 18 06 02 10 10 00 30 80 03 00 ff 00 00 00 00 00",
     "09 18 06 02 10 10 00 30 80 03 00 10 00 00 1d 00 00 00 1b 80 03 00 17 80 00 "
     "00 05 00 00 19 39 63 00 05 00 01 20 00 00 00 05 00 01 11 46 22"},
    {"status block", "00 18 09 80 01 02 30 88 00 00 30 88 04 00 ff 00 00 00 00 00",
     "09 18 09 80 01 02 30 88 00 00 30 88 04 00 10 00 00 09 00 00 00 07 00 00 00 00 40 00 00"},
    {"operating status", "00 18 09 80 01 03 30 88 02 00 30 88 05 00 30 88 06 00 ff 00 00 00 00 00",
     "09 18 09 80 01 03 30 88 02 00 30 88 05 00 30 88 06 00 10 00 00 09 00 00 00 06 88 06 00 02 "
     "c5 ff 00"},
    {"wide disc title", "00 18 06 02 20 18 01 00 01 30 00 0a 00 ff 00 00 00 00 00",
     "09 18 06 02 20 18 01 00 01 30 00 0a 00 10 00 00 06 00 00 00 04 00 0a 00 00"},
    {"wide track title", "00 18 06 02 20 18 03 00 00 30 00 0a 00 ff 00 00 00 00 00",
     "09 18 06 02 20 18 03 00 00 30 00 0a 00 10 00 00 06 00 00 00 04 00 0a 00 00"},
    {"wide title past the last", "00 18 06 02 20 18 03 00 03 30 00 0a 00 ff 00 00 00 00 00",
     "0a 18 06 02 20 18 03 00 03 30 00 0a 00 ff 00 00 00 00 00"},
    {"descriptor open", "00 18 08 10 18 02 03 00", "09 18 08 10 18 02 03 00"},
    {"descriptor close", "00 18 08 80 00 00 00", "09 18 08 80 00 00 00"},
    {"move", "00 18 43 ff 00 00 20 10 01 00 00 20 10 01 00 02",
     "09 18 43 00 00 00 20 10 01 00 00 20 10 01 00 02"},
    {"move past the last", "00 18 43 ff 00 00 20 10 01 00 00 20 10 01 00 03",
     "0a 18 43 ff 00 00 20 10 01 00 00 20 10 01 00 03"},
    {"erase", "00 18 40 ff 00 00", "09 18 40 00 00 00"},
    {"eject", "00 18 c1 ff 60 00", "09 18 c1 00 60 00"},
    {"play mode", "00 18 d1 ff 01 00 00 00 88 08 00 80 00",
     "09 18 d1 00 01 00 00 00 88 08 00 80 00"},
    {"next track", "00 18 50 ff 10 00 00 00 00 80 01", "09 18 50 00 10 00 00 00 00 80 01"},
    {"unknown track change", "00 18 50 ff 10 00 00 00 00 00 07",
     "0a 18 50 ff 10 00 00 00 00 00 07"},
    {"seek", "00 18 50 ff 00 00 00 00 00 00 02 00 01 02 03",
     "09 18 50 00 00 00 00 00 00 00 02 00 01 02 03"},
    {"seek past the track's end", "00 18 50 ff 00 00 00 00 00 00 00 00 03 05 07",
     "0a 18 50 ff 00 00 00 00 00 00 00 00 03 05 07"},
};

TEST_F(RecorderTest, StatusAndEditRepliesByteForByte)
{
	for (const ReplyCase& c : kReplies) {
		SCOPED_TRACE(c.name);
		// The move, erase and eject rows change the disc or take it out, so each row gets a new
		// one.
		Model().SetDisc(ThreeTracks());
		EXPECT_EQ(Hex(fClient->Exchange(Bytes(c.command))), c.reply);
	}
}

TEST_F(RecorderTest, MoveReordersTracksAndFollowsTheCurrentOne)
{
	// The recorder leaves the group ranges alone, as it does on a delete.
	struct {
		// The first index is the track to move and the second the place it ends up in, counted
		// after it has been taken out. Moving 0 to 2 turns One, "", Three into "", Three, One.
		const char* command;
		std::vector<std::string> titles;
		int current; // after the move; track 1 is current before it
	} cases[] = {
	    {"00 18 43 ff 00 00 20 10 01 00 00 20 10 01 00 02", {"", "Three", "One"}, 0},
	    {"00 18 43 ff 00 00 20 10 01 00 02 20 10 01 00 00", {"Three", "One", ""}, 2},
	    {"00 18 43 ff 00 00 20 10 01 00 01 20 10 01 00 02", {"One", "Three", ""}, 2},
	    {"00 18 43 ff 00 00 20 10 01 00 01 20 10 01 00 01", {"One", "", "Three"}, 1},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.command);
		Model().SetDisc(ThreeTracks());
		// The untitled track is current each time. It shifts down when a track before it moves
		// behind it, shifts up in the opposite case, and in the third row is the one moved, from 1
		// to 2.
		Model().SetPosition(1, 0, 0, 0, 0);
		fClient->Exchange(Bytes(c.command));
		EXPECT_EQ(emu::TrackTitles(Model().DiscNow()), c.titles);
		EXPECT_EQ(Model().CurrentTrack(), c.current);
		// The group text must come through unchanged even though other tracks now sit in its
		// range.
		EXPECT_EQ(Model().RawTitle(), "0;Test//1-2;A//");
	}
}

// A wide-title write lands beside the half-width title, which stays, and
// the wide query answers it.
TEST_F(RecorderTest, WideTitlesAreKeptApart)
{
	Model().SetDisc(ThreeTracks());
	// Byte 8 is 01 here, which selects the wide disc title; the same command with 00 writes the
	// half-width one. Byte 16 is the length, 4 bytes, and the reply repeats the header without the
	// text.
	EXPECT_EQ(Hex(fClient->Exchange(Bytes("00 18 07 02 20 18 01 00 01 30 00 0a 00 50 00 00 04 "
	                                      "00 00 00 00 93 8c 8b 9e"))),
	          "09 18 07 02 20 18 01 00 01 30 00 0a 00 50 00 00 04 00 00 00 00");
	// For tracks the kind, byte 6, makes the difference: 03 is the wide title and 02 the
	// half-width one. The track index stays in byte 8.
	EXPECT_EQ(Hex(fClient->Exchange(Bytes("00 18 07 02 20 18 03 00 01 30 00 0a 00 50 00 00 02 "
	                                      "00 00 00 02 82 a0"))),
	          "09 18 07 02 20 18 03 00 01 30 00 0a 00 50 00 00 02 00 00 00 02");
	EXPECT_EQ(Model().RawTitle(), "0;Test//1-2;A//");
	// This track had no half-width title to begin with, so the wide write must not have filled it
	// in.
	EXPECT_EQ(Model().TrackTitle(1), "");
	EXPECT_EQ(Model().WideTitle(), "\x93\x8C\x8B\x9E");
	EXPECT_EQ(Model().TrackWideTitle(1), "\x82\xA0");
	// The neighbouring track stays empty, so the write reached the indexed track alone.
	EXPECT_EQ(Model().TrackWideTitle(0), "");
	// The wide query answers in the same frame as the half-width one: 2 title bytes, so 06 and 08
	// for the outer lengths.
	EXPECT_EQ(
	    Hex(fClient->Exchange(Bytes("00 18 06 02 20 18 03 00 01 30 00 0a 00 ff 00 00 00 00 00"))),
	    "09 18 06 02 20 18 03 00 01 30 00 0a 00 10 00 00 08 00 00 00 06 00 0a 00 02 82 a0");
	// Byte 8 of a disc title write names the title: any other is unknown.
	EXPECT_EQ(Hex(fClient->Exchange(Bytes("00 18 07 02 20 18 01 00 02 30 00 0a 00 50 00 00 01 "
	                                      "00 00 00 00 41")))
	              .substr(0, 2),
	          "08");
	EXPECT_EQ(Model().RawTitle(), "0;Test//1-2;A//");
}

TEST_F(RecorderTest, EraseEmptiesTheDiscAndEjectTakesItOut)
{
	// Set to playing first, so that the stopped state below has to come from the erase.
	Model().SetState(emu::TransportState::kPlaying);
	fClient->Exchange(Bytes("00 18 40 ff 00 00"));
	EXPECT_EQ(Model().TrackCount(), 0);
	EXPECT_EQ(Model().RawTitle(), "");
	EXPECT_EQ(Model().State(), emu::TransportState::kStopped);

	fClient->Exchange(Bytes("00 18 c1 ff 60 00"));
	EXPECT_FALSE(Model().DiscNow().present);
	// Without a disc: the status block says so, the operating status too,
	// and a second eject is refused.
	EXPECT_EQ(
	    fClient->Exchange(Bytes("00 18 09 80 01 02 30 88 00 00 30 88 04 00 ff 00 00 00 00 00"))[26],
	    0x80);
	// The reply's size is asserted because the status is picked out by position, as bytes 30 and
	// 31.
	std::vector<uint8_t> status = fClient->Exchange(
	    Bytes("00 18 09 80 01 03 30 88 02 00 30 88 05 00 30 88 06 00 ff 00 00 00 00 00"));
	ASSERT_EQ(status.size(), 33u);
	// The range ends before byte 32. With a disc in and stopped the same two bytes are c5 ff.
	EXPECT_EQ(Hex({status.begin() + 30, status.begin() + 32}), "ff 10");
	// Ejecting is refused when there is nothing to take out, while the status queries above are
	// still answered.
	EXPECT_EQ(fClient->Exchange(Bytes("00 18 c1 ff 60 00"))[0], emu::kStatusRejected);
}

TEST_F(RecorderTest, WriteProtectedDiscRefusesEveryWrite)
{
	emu::EmuDisc disc = ThreeTracks();
	// The flag is set on the disc before it goes in, as the model takes it from there.
	disc.writeProtected = true;
	Model().SetDisc(disc);
	// The last byte is the disc flags: 10 for a writable disc, and 40 more when it is protected,
	// which makes 50.
	EXPECT_EQ(Hex(fClient->Exchange(Bytes("00 18 06 01 10 10 00 ff 00 00 01 00 0b"))),
	          "09 18 06 01 10 10 00 10 00 00 01 00 0b 50");
	// One of each kind of change: disc title, track title, delete, erase and move. The delete,
	// erase and move are well formed and name tracks that exist, so protection is the reason for
	// the refusal.
	const char* writes[] = {
	    "00 18 07 02 20 18 01 00 00 30 00 0a 00 50 00 00 01 00 00 00 0f 58",
	    "00 18 07 02 20 18 02 00 00 30 00 0a 00 50 00 00 01 00 00 00 03 58",
	    "00 18 40 ff 01 00 20 10 01 00 00",
	    "00 18 40 ff 00 00",
	    "00 18 43 ff 00 00 20 10 01 00 00 20 10 01 00 02",
	};
	for (const char* write : writes) {
		SCOPED_TRACE(write);
		EXPECT_EQ(Hex(fClient->Exchange(Bytes(write))), "0a" + std::string(write).substr(2));
	}
	// After all five refusals the tracks and both titles must be as they were, since a refused
	// write may not take effect in part.
	EXPECT_EQ(Model().DiscNow().tracks.size(), 3u);
	EXPECT_EQ(Model().RawTitle(), "0;Test//1-2;A//");
	EXPECT_EQ(Model().TrackTitle(0), "One");
}

TEST_F(RecorderTest, TrackChangesAndSeeking)
{
	// A track change may start playback, and a running clock would spoil the exact positions
	// below.
	Model().FreezeClock(true);
	struct {
		const char* command;
		int track;
		// The seek to 00 01 02 03 is 1:02.03, or 62 seconds and 3 frames.
		int frames; // position within the track, in frames
		uint8_t status;
	} steps[] = {
	    {"00 18 50 ff 10 00 00 00 00 80 01", 1, 0, emu::kStatusAccepted},
	    {"00 18 50 ff 10 00 00 00 00 80 01", 2, 0, emu::kStatusAccepted},
	    // No track after the last.
	    {"00 18 50 ff 10 00 00 00 00 80 01", 2, 0, emu::kStatusRejected},
	    {"00 18 50 ff 00 00 00 00 00 00 02 00 01 02 03", 2, (62 * 86) + 3, emu::kStatusAccepted},
	    {"00 18 50 ff 10 00 00 00 00 00 01", 2, 0, emu::kStatusAccepted},
	    {"00 18 50 ff 10 00 00 00 00 00 02", 1, 0, emu::kStatusAccepted},
	    {"00 18 50 ff 10 00 00 00 00 00 02", 0, 0, emu::kStatusAccepted},
	    // The first track has no previous one: the change restarts it.
	    {"00 18 50 ff 10 00 00 00 00 00 02", 0, 0, emu::kStatusAccepted},
	};
	// The steps build on each other, so their order matters: the refused step must leave track 2
	// current, and the seek puts the position off zero so that the 00 01 after it can be seen to
	// restart the track.
	for (const auto& step : steps) {
		SCOPED_TRACE(step.command);
		EXPECT_EQ(fClient->Exchange(Bytes(step.command))[0], step.status);
		emu::Position at = Model().CurrentPosition();
		EXPECT_EQ(at.track, step.track);
		// The same weights as in the table, so that position and expectation compare as one
		// number.
		EXPECT_EQ((at.minutes * 60 + at.seconds) * 86 + at.frames, step.frames);
	}
}

TEST_F(RecorderTest, PlayModeIsKept)
{
	fClient->Exchange(Bytes("00 18 d1 ff 01 00 00 00 88 08 01 80 00"));
	// The mode is the two bytes after 88 08, high byte first: 01 80 is kept as 0x0180.
	EXPECT_EQ(Model().PlayMode(), 0x0180);
}

TEST_F(RecorderTest, OperatingStatusFollowsTheTransport)
{
	// Winding is reported with other codes than the ones that start it: the play command takes 39
	// and 49, the status answers 3f and 4f. Playing and paused use the same 75 and 7d both ways.
	struct {
		emu::TransportState state;
		const char* status;
	} cases[] = {{emu::TransportState::kStopped, "c5 ff"},
	             {emu::TransportState::kPlaying, "c3 75"},
	             {emu::TransportState::kPaused, "c3 7d"},
	             {emu::TransportState::kFastForward, "c3 3f"},
	             {emu::TransportState::kRewind, "c3 4f"}};
	Model().FreezeClock(true);
	for (const auto& c : cases) {
		SCOPED_TRACE(c.status);
		// The state is set directly on the model, so only the query is under test here, not the
		// transport commands.
		Model().SetState(c.state);
		// This query asks with 88 07 where the table above uses 88 06. The reply has to name the
		// one it was asked for.
		std::vector<uint8_t> reply = fClient->Exchange(
		    Bytes("00 18 09 80 01 03 30 88 01 00 30 88 05 00 30 88 07 00 ff 00 00 00 00 00"));
		ASSERT_EQ(reply.size(), 33u);
		// Bytes 26 to 31 are that name, a length of 2 and the two status bytes.
		EXPECT_EQ(Hex({reply.begin() + 26, reply.begin() + 32}),
		          "88 07 00 02 " + std::string(c.status));
	}
}

} // namespace
