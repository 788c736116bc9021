// Every command the library sends, answered over USB, byte for byte.
#include <gtest/gtest.h>

#include "RecorderFixture.h"

namespace
{

// Turns title text into the tail of an expected reply: " " and then the hex of its characters. The
// leading space lets it be added straight after a hex literal, so Text("One") gives " 4f 6e 65".
std::string Text(const std::string& text)
{
	std::vector<uint8_t> bytes(text.begin(), text.end());
	return " " + Hex(bytes);
}

// The head comes in by value, so the text is appended to a private copy and a caller's vector
// stays as it was. The text goes in as raw bytes with no terminator or length; the length fields
// in the head must already match it.
std::vector<uint8_t> Cat(std::vector<uint8_t> head, const std::string& text)
{
	head.insert(head.end(), text.begin(), text.end());
	return head;
}

// The reply's bytes from index from on.
std::string Tail(const std::vector<uint8_t>& reply, size_t from)
{
	// The size is checked first because an iterator past the end is undefined. "short" can't equal
	// any hex text, so a truncated reply fails the comparison instead of crashing the test. A
	// reply of exactly from bytes gives an empty string.
	return reply.size() < from ? "short"
	                           : Hex({reply.begin() + static_cast<long>(from), reply.end()});
}

// Command and reply are std::string, not char pointers, because some rows build them at start-up
// by adding Text() to a literal.
struct ReplyCase {
	const char* name;
	std::string command;
	std::string reply;
};

// The first reply byte is the outcome: 09 accepted, 0a refused, 08 not recognised. Refused and
// unrecognised commands come back unchanged after that byte, while accepted ones have their ff
// replaced, by 00 or 10. Lengths in a title reply are nested: the 15 characters of the disc title
// give 00 0f, four more bytes for the inner header give 13 (19), and two more give 15 (21). A row
// with a longer title must change all three; an empty title still has 04 and 06.
const ReplyCase kReplies[] = {
    {"play", "00 18 c3 ff 75 00 00 00", "09 18 c3 00 75 00 00 00"},
    {"pause", "00 18 c3 ff 7d 00 00 00", "09 18 c3 00 7d 00 00 00"},
    {"unknown play mode", "00 18 c3 ff 11 00 00 00", "0a 18 c3 ff 11 00 00 00"},
    {"stop", "00 18 c5 ff 00 00 00 00", "09 18 c5 00 00 00 00 00"},
    {"go to track 2", "00 18 50 ff 01 00 00 00 00 00 02", "09 18 50 00 01 00 00 00 00 00 02"},
    {"go past the last", "00 18 50 ff 01 00 00 00 00 00 03", "0a 18 50 ff 01 00 00 00 00 00 03"},
    {"disc title", "00 18 06 02 20 18 01 00 00 30 00 0a 00 ff 00 00 00 00 00",
     "09 18 06 02 20 18 01 00 00 30 00 0a 00 10 00 00 15 00 00 00 13 00 0a 00 0f" +
         Text("0;Test//1-2;A//")},
    {"track title", "00 18 06 02 20 18 02 00 00 30 00 0a 00 ff 00 00 00 00 00",
     "09 18 06 02 20 18 02 00 00 30 00 0a 00 10 00 00 09 00 00 00 07 00 0a 00 03" + Text("One")},
    {"untitled track", "00 18 06 02 20 18 02 00 01 30 00 0a 00 ff 00 00 00 00 00",
     "09 18 06 02 20 18 02 00 01 30 00 0a 00 10 00 00 06 00 00 00 04 00 0a 00 00"},
    {"title past the last", "00 18 06 02 20 18 02 00 03 30 00 0a 00 ff 00 00 00 00 00",
     "0a 18 06 02 20 18 02 00 03 30 00 0a 00 ff 00 00 00 00 00"},
    {"track length", "00 18 06 02 20 10 01 00 02 30 00 01 00 ff 00 00 00 00 00",
     "09 18 06 02 20 10 01 00 02 30 00 01 00 10 00 00 0c 00 00 00 0a 00 01 00 06 00 00 00 12 "
     "34 56"},
    {"length past the last", "00 18 06 02 20 10 01 00 05 30 00 01 00 ff 00 00 00 00 00",
     "0a 18 06 02 20 10 01 00 05 30 00 01 00 ff 00 00 00 00 00"},
    {"format", "00 18 06 02 20 10 01 00 02 30 80 07 00 ff 00 00 00 00 00",
     "09 18 06 02 20 10 01 00 02 30 80 07 00 10 00 00 0a 00 00 00 08 80 07 00 04 01 10 93 01"},
    {"flags, protected", "00 18 06 01 20 10 01 00 02 ff 00 00 01 00 08",
     "09 18 06 01 20 10 01 00 02 10 00 00 01 00 08 03"},
    {"flags, unprotected", "00 18 06 01 20 10 01 00 00 ff 00 00 01 00 08",
     "09 18 06 01 20 10 01 00 00 10 00 00 01 00 08 00"},
    {"track count", "00 18 06 02 10 10 01 30 00 10 00 ff 00 00 00 00 00",
     "09 18 06 02 10 10 01 30 00 10 00 10 00 00 08 00 00 00 06 00 10 00 02 00 03"},
    {"position",
     "00 18 09 80 01 04 30 88 02 00 30 88 05 00 30 00 03 00 30 00 02 00 ff 00 00 00 00 00",
     "09 18 09 80 01 04 30 88 02 00 30 88 05 00 30 00 03 00 30 00 02 00 10 00 00 0d 00 00 00 "
     "0b 00 02 00 07 00 00 00 00 00 00 00"},
    {"disc title write",
     "00 18 07 02 20 18 01 00 00 30 00 0a 00 50 00 00 06 00 00 00 0f" + Text("0;New/"),
     "09 18 07 02 20 18 01 00 00 30 00 0a 00 50 00 00 06 00 00 00 0f"},
    {"title write past the last",
     "00 18 07 02 20 18 02 00 07 30 00 0a 00 50 00 00 01 00 00 00 01" + Text("x"),
     "0a 18 07 02 20 18 02 00 07 30 00 0a 00 50 00 00 01 00 00 00 01" + Text("x")},
    {"title longer than sent",
     "00 18 07 02 20 18 02 00 00 30 00 0a 00 50 00 00 09 00 00 00 09" + Text("abc"),
     "0a 18 07 02 20 18 02 00 00 30 00 0a 00 50 00 00 09 00 00 00 09" + Text("abc")},
    {"title write of an unknown kind (03 is the wide track title)",
     "00 18 07 02 20 18 04 00 00 30 00 0a 00 50 00 00 01 00 00 00 01" + Text("x"),
     "08 18 07 02 20 18 04 00 00 30 00 0a 00 50 00 00 01 00 00 00 01" + Text("x")},
    {"delete track", "00 18 40 ff 01 00 20 10 01 00 01", "09 18 40 00 01 00 20 10 01 00 01"},
    {"delete past the last", "00 18 40 ff 01 00 20 10 01 00 03",
     "0a 18 40 ff 01 00 20 10 01 00 03"},
    {"unknown opcode", "00 18 99 01 02", "08 18 99 01 02"},
    {"query of an unknown kind", "00 18 06 02 20 10 01 00 00 30 00 02 00 ff 00 00 00 00 00",
     "08 18 06 02 20 10 01 00 00 30 00 02 00 ff 00 00 00 00 00"},
    {"not a NetMD command", "12 34 56", "08 34 56"},
};

TEST_F(RecorderTest, RepliesByteForByte)
{
	for (const ReplyCase& c : kReplies) {
		SCOPED_TRACE(c.name);
		// Some rows write titles or delete a track, so each starts from a fresh disc. Without it
		// "delete track" would change what later rows see.
		Model().SetDisc(ThreeTracks());
		EXPECT_EQ(Hex(fClient->Exchange(Bytes(c.command))), c.reply);
		// Four zero bytes mean nothing is waiting. This proves that the exchange took the whole
		// answer and that no second reply follows it.
		EXPECT_EQ(Hex(fClient->Poll()), "00 00 00 00");
	}
}

TEST_F(RecorderTest, PositionReportsTrackAndTime)
{
	// With the clock stopped, the time in the reply is the one set on the next line and can't move
	// on before the query.
	Model().FreezeClock(true);
	// The values show the encoding. Track 258 is 0x0102 and comes back as the binary bytes 01 02,
	// while the time is in decimal digits: 27 seconds reads 27, not 1b.
	Model().SetPosition(258, 1, 3, 27, 51);
	std::vector<uint8_t> reply = fClient->Exchange(Bytes(
	    "00 18 09 80 01 04 30 88 02 00 30 88 05 00 30 00 03 00 30 00 02 00 ff 00 00 00 00 00"));
	// Track and time are the last six bytes, 41 - 35, so the exact size has to hold before the
	// tail means anything.
	ASSERT_EQ(reply.size(), 41u);
	EXPECT_EQ(Tail(reply, 35), "01 02 01 03 27 51");
}

TEST_F(RecorderTest, NoDiscRejectsQueriesAndPlay)
{
	Model().SetDiscPresent(false);
	const char* commands[] = {
	    "00 18 09 80 01 04 30 88 02 00 30 88 05 00 30 00 03 00 30 00 02 00 ff 00 00 00 00 00",
	    "00 18 06 02 20 18 01 00 00 30 00 0a 00 ff 00 00 00 00 00",
	    "00 18 06 02 10 10 01 30 00 10 00 ff 00 00 00 00 00",
	    "00 18 c3 ff 75 00 00 00",
	};
	for (const char* command : commands) {
		SCOPED_TRACE(command);
		// A refusal is the command itself with the status byte changed, so the expected text is
		// built by swapping the leading "00" for "0a".
		std::string expected = "0a" + std::string(command).substr(2);
		EXPECT_EQ(Hex(fClient->Exchange(Bytes(command))), expected);
	}
}

TEST_F(RecorderTest, PlayModesSetTheTransport)
{
	struct {
		const char* mode;
		emu::TransportState state;
	} cases[] = {{"75", emu::TransportState::kPlaying},
	             {"7d", emu::TransportState::kPaused},
	             {"39", emu::TransportState::kFastForward},
	             {"49", emu::TransportState::kRewind}};
	// The modes run one after the other with no stop between them, so each has to replace the
	// state the one before it left, not just start from rest.
	for (const auto& c : cases) {
		SCOPED_TRACE(c.mode);
		fClient->Exchange(Bytes(std::string("00 18 c3 ff ") + c.mode + " 00 00 00"));
		EXPECT_EQ(Model().State(), c.state);
	}
	fClient->Exchange(Bytes("00 18 c5 ff 00 00 00 00"));
	EXPECT_EQ(Model().State(), emu::TransportState::kStopped);
}

TEST_F(RecorderTest, GoToTrackStartsTheTrackFromZero)
{
	Model().FreezeClock(true);
	// Starts at 1:02.03 on track 0, so that both the track and the zero time checked below can
	// only come from the command.
	Model().SetPosition(0, 0, 1, 2, 3);
	fClient->Exchange(Bytes("00 18 50 ff 01 00 00 00 00 00 02"));
	emu::Position at = Model().CurrentPosition();
	// Track numbers on the wire count from 0: the 02 that ends the command is the third track.
	EXPECT_EQ(at.track, 2);
	// The three parts are added up only to test them together; the sum is zero just when minutes,
	// seconds and frames all are.
	EXPECT_EQ(at.minutes * 6000 + at.seconds * 100 + at.frames, 0);
}

TEST_F(RecorderTest, TitleWritesReplaceTitles)
{
	// The disc write as the library sends it: new length, old length.
	fClient->Send(
	    Cat(Bytes("00 18 07 02 20 18 01 00 00 30 00 0a 00 50 00 00 06 00 00 00 0f"), "0;New/"));
	// The write replaces the whole raw title, groups included: nothing of "0;Test//1-2;A//" is
	// left.
	EXPECT_EQ(Model().RawTitle(), "0;New/");
	// The track write carries the new length twice; an empty title unnames.
	fClient->Send(
	    Cat(Bytes("00 18 07 02 20 18 02 00 01 30 00 0a 00 50 00 00 05 00 00 00 05"), "Intro"));
	fClient->Send(Bytes("00 18 07 02 20 18 02 00 00 30 00 0a 00 50 00 00 00 00 00 00 00"));
	EXPECT_EQ(Model().TrackTitle(1), "Intro");
	EXPECT_EQ(Model().TrackTitle(0), "");
	// Replies to writes are left unread by hosts; that is no dropped reply.
	fClient->Exchange(Bytes("00 18 c5 ff 00 00 00 00"));
	// The three writes above were sent without reading their replies, and the stop command then
	// overtook the last of them. A reply to any other kind of command would be counted here.
	EXPECT_EQ(Model().DroppedReplies(), 0);
	// The title starts at byte 25, after the echoed query and the nested lengths, so the tail is
	// "Intro" alone.
	EXPECT_EQ(
	    Tail(fClient->Exchange(Bytes("00 18 06 02 20 18 02 00 01 30 00 0a 00 ff 00 00 00 00 00")),
	         25),
	    "49 6e 74 72 6f");
}

TEST_F(RecorderTest, TitlesAreLimitedToWhatADiscHolds)
{
	// Raw title 15 and "Three" 5: one character too many for track 0.
	std::string room(emu::kMaxTitleChars - 15 - 5 + 1, 'x');
	// Only the header is written out. Its new length, bytes 15 and 16 with the high byte first, is
	// filled in below to match the text appended.
	std::vector<uint8_t> write =
	    Bytes("00 18 07 02 20 18 02 00 00 30 00 0a 00 50 00 00 00 00 00 00 00");
	write[15] = static_cast<uint8_t>(room.size() >> 8);
	write[16] = static_cast<uint8_t>(room.size());
	write.insert(write.end(), room.begin(), room.end());
	// The limit covers the disc's titles together: raw title 15, "Three" 5 and the new title. The
	// old "One" isn't counted because it is being replaced.
	EXPECT_EQ(fClient->Exchange(write)[0], emu::kStatusRejected);
	EXPECT_EQ(Model().TrackTitle(0), "One");
	// Length field and text shrink together, since a length greater than the text sent is refused
	// for a different reason. Lowering just the low byte is enough as long as it isn't zero.
	write[16] = static_cast<uint8_t>(write[16] - 1);
	write.pop_back();
	EXPECT_EQ(fClient->Exchange(write)[0], emu::kStatusAccepted);
	// Every character is an x, so dropping the first one gives the same text as dropping the last,
	// which is what was sent.
	EXPECT_EQ(Model().TrackTitle(0), room.substr(1));
}

TEST_F(RecorderTest, DeleteTrackKeepsTheGroups)
{
	// The current track is set behind the one to be deleted. Deleting track 0 moves "Three" from
	// index 2 to 1, and the current track has to follow it there.
	Model().SetPosition(2, 0, 0, 0, 0);
	fClient->Send(Bytes("00 18 40 ff 01 00 20 10 01 00 00"));
	EXPECT_EQ(Model().TrackCount(), 2);
	EXPECT_EQ(Model().TrackTitle(0), "");
	EXPECT_EQ(Model().TrackTitle(1), "Three");
	EXPECT_EQ(Model().CurrentTrack(), 1);
	// The range 1-2 in the raw title stays as it was even though the tracks under it have shifted;
	// regrouping is left to the host.
	EXPECT_EQ(Model().RawTitle(), "0;Test//1-2;A//");
	// Byte 24 is the last byte of the track count reply, where a full disc of three would show 03.
	EXPECT_EQ(
	    Tail(fClient->Exchange(Bytes("00 18 06 02 10 10 01 30 00 10 00 ff 00 00 00 00 00")), 24),
	    "02");
}

TEST_F(RecorderTest, CommandsAreLoggedInOrder)
{
	fClient->Exchange(Bytes("00 18 c3 ff 75 00 00 00"));
	fClient->Send(Bytes("00 18 c5 ff 00 00 00 00"));
	std::vector<std::vector<uint8_t>> commands = Model().Commands();
	ASSERT_EQ(commands.size(), 2u);
	EXPECT_EQ(Hex(commands[0]), "00 18 c3 ff 75 00 00 00");
	EXPECT_EQ(Hex(commands[1]), "00 18 c5 ff 00 00 00 00");
	// The log holds commands, while this counts every transfer. The bare send accounts for one,
	// which leaves three for the exchange: send, poll and read.
	EXPECT_EQ(Model().TransferCount(), 4);
	// Clearing resets both the command log and the transfer count.
	Model().ClearLog();
	EXPECT_TRUE(Model().Commands().empty());
	EXPECT_EQ(Model().TransferCount(), 0);
}

} // namespace
