// Every operation against a recorder unplugged from each of its transfers
// on: the operation's failure value, the device lock free again, and (in
// the sanitizer build) nothing leaked. Opening makes no control transfer
// of the recorder's (libusb reads the descriptors from the node), and
// GetTrackAt none at all; a node gone before the open is USBDeviceTest's.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "LibraryFixture.h"

namespace
{

// What an operation answered, as text, so that one table holds them all.
using Operation = std::function<std::string(NetMD&, MiniDisc&, Track&)>;

std::string Number(int32 value)
{
	return std::to_string(value);
}

std::string Text(const char* text)
{
	return text != nullptr ? std::string(text) : "null";
}

std::string Owned(char* text)
{
	std::string result = Text(text);
	free(text);
	return result;
}

std::string Time(netmd_track time)
{
	char text[32];
	snprintf(text, sizeof(text), "%i:%02i.%02i", time.minute, time.second, time.frame);
	return text;
}

struct FaultRow {
	const char* name;
	Operation operation;
	std::string plugged;
	// One answer for each transfer the operation makes, unplugged from that
	// one on.
	std::vector<std::string> unplugged;
};

const std::vector<std::string> kThree(const std::string& answer)
{
	return {answer, answer, answer};
}

std::vector<FaultRow> Rows()
{
	// Transport: the send's result does not count for play control, and once
	// the recorder has announced its reply it has taken the command, so a
	// failed read of that reply does not fail the command.
	const std::vector<std::string> transport = {"-1", "-1", "0"};
	return {
	    {"Play", [](NetMD& n, MiniDisc&, Track&) { return Number(n.Play()); }, "0", transport},
	    {"Pause", [](NetMD& n, MiniDisc&, Track&) { return Number(n.Pause()); }, "0", transport},
	    {"FForward", [](NetMD& n, MiniDisc&, Track&) { return Number(n.FForward()); }, "0",
	     transport},
	    {"Rewind", [](NetMD& n, MiniDisc&, Track&) { return Number(n.Rewind()); }, "0", transport},
	    {"Move", [](NetMD& n, MiniDisc&, Track&) { return Number(n.Move('9', 0)); }, "0",
	     transport},
	    {"Stop", [](NetMD& n, MiniDisc&, Track&) { return Number(n.Stop()); }, "0", transport},
	    {"MoveTo", [](NetMD& n, MiniDisc&, Track&) { return Number(n.MoveTo(2)); }, "0", transport},
	    {"GetCurrentTrack", [](NetMD& n, MiniDisc&, Track&) { return Number(n.GetCurrentTrack()); },
	     "1", kThree("-1")},
	    {"GetPlaybackPosition",
	     [](NetMD& n, MiniDisc&, Track&) { return Time(n.GetPlaybackPosition()); }, "2:30.40",
	     kThree("0:00.00")},
	    {"GetDisc",
	     [](NetMD& n, MiniDisc&, Track&) {
		     MiniDisc* disc = n.GetDisc();
		     std::string name = Text(disc->GetDiscName());
		     delete disc;
		     return name;
	     },
	     "Disc", kThree("<UNTITLED>")},
	    {"GetBufferLength",
	     [](NetMD&, MiniDisc& d, Track&) { return Number(d.GetBufferLength()); },
	     "0",
	     {"0"}},
	    {"GetRawDiscName", [](NetMD&, MiniDisc& d, Track&) { return Owned(d.GetRawDiscName()); },
	     "0;Disc//1-2;G//", kThree("null")},
	    {"SetDiscName", [](NetMD&, MiniDisc& d, Track&) { return Number(d.SetDiscName("New")); },
	     "0", kThree("-1")},
	    {"GetTrackCount", [](NetMD&, MiniDisc& d, Track&) { return Number(d.GetTrackCount()); },
	     "3", kThree("-1")},
	    {"DeleteTrack",
	     [](NetMD&, MiniDisc& d, Track&) {
		     return d.DeleteTrack(2) < 0 ? std::string("negative") : std::string("sent");
	     },
	     "sent",
	     // The disc holds a group: the delete's answer is read, then the title
	     // afresh, to move the ranges (none moves for the last track).
	     {"negative", "negative", "negative", "negative", "negative", "negative"}},
	    {"SetTitle", [](NetMD&, MiniDisc&, Track& t) { return Number(t.SetTitle("x")); }, "1",
	     kThree("-1")},
	    {"GetTitle", [](NetMD&, MiniDisc&, Track& t) { return Owned(t.GetTitle()); }, "Alpha",
	     kThree("null")},
	    {"GetFormat", [](NetMD&, MiniDisc&, Track& t) { return Text(t.GetFormat()); }, "NONG!",
	     kThree("null")},
	    {"GetCodec", [](NetMD&, MiniDisc&, Track& t) { return Text(t.GetCodec()); }, "NING!",
	     kThree("null")},
	    {"GetTrackTime", [](NetMD&, MiniDisc&, Track& t) { return Time(t.GetTrackTime()); },
	     "3:05.07", kThree("0:00.00")},
	    {"GetTimeString", [](NetMD&, MiniDisc&, Track& t) { return Text(t.GetTimeString()); },
	     "3:05.07", kThree("0:00.00")},
	};
}

} // namespace

class FaultTableTest : public LibraryTest, public ::testing::WithParamInterface<FaultRow>
{
protected:
	// The operation on a fresh disc and track object, with the recorder
	// unplugged from transfer from on (-1: plugged in); the transfers it
	// made.
	std::string Run(int from, int* transfers)
	{
		std::unique_ptr<MiniDisc> disc = QuietDisc();
		std::unique_ptr<Track> track(disc->GetTrackAt(0));
		Recorder().UnplugFrom(from);
		ktest::OutputCapture console;
		std::string answer = GetParam().operation(*fNetMD, *disc, *track);
		console.Stop();
		*transfers = Recorder().TransferCount();
		Recorder().UnplugFrom(-1);
		ktest::OutputCapture quiet;
		track.reset();
		return answer;
	}
};

TEST_P(FaultTableTest, UnpluggedFromEveryTransferGivesTheFailureValue)
{
	const FaultRow& row = GetParam();
	ASSERT_NO_FATAL_FAILURE(Open(MakeDisc("0;Disc//1-2;G//", {"Alpha", "Beta", "Gamma"})));
	Recorder().SetPosition(1, 0, 2, 30, 40);

	int transfers = 0;
	EXPECT_EQ(Run(-1, &transfers), row.plugged);
	EXPECT_EQ(transfers, static_cast<int>(row.unplugged.size()));
	EXPECT_EQ(fNetMD->GetLock()->CountLocks(), 0);

	const std::vector<std::string>& expected = row.unplugged;
	for (size_t from = 0; from < expected.size(); from++) {
		SCOPED_TRACE("unplugged from transfer " + std::to_string(from));
		int made = 0;
		EXPECT_EQ(Run(static_cast<int>(from), &made), expected[from]);
		EXPECT_EQ(fNetMD->GetLock()->CountLocks(), 0);
	}
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultTableTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<FaultRow>& param) {
	                         return param.param.name;
                         });
