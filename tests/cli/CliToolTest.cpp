// korvane-cli run against the emulated recorder: standard output, standard
// error and the exit status of each command, and the disc it leaves.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

#include "Disc.h"
#include "RunEmulator.h"

namespace
{

const std::string kThree = std::string(KORVANE_DISC_DIR) + "/three.disc";
const std::string kCli = KORVANE_CLI;

struct Session {
	Outcome outcome;
	emu::EmuDisc disc; // as the emulator left it
};

std::string TempPath(const std::string& name)
{
	return std::filesystem::temp_directory_path().string() + "/cli-" + std::to_string(getpid()) +
	       "-" + name;
}

// Runs the shell script against a recorder holding the disc file, with
// "cli" standing for korvane-cli on the recorder's node.
Session Cli(const std::string& discFile, const std::string& script,
            const std::vector<std::string>& options = {})
{
	const std::string result = TempPath("result.disc");
	std::vector<std::string> args = {"--disc", discFile, "--result", result};
	args.insert(args.end(), options.begin(), options.end());
	args.insert(args.end(),
	            {"--", "sh", "-c", "cli() { " + kCli + " --device @DEVICE \"$@\"; }; " + script});
	Session session;
	session.outcome = RunEmulator(KORVANE_EMULATOR_CLI, args);
	std::string error;
	EXPECT_TRUE(emu::LoadDiscFile(result, session.disc, &error)) << error;
	return session;
}

std::string Titles(const emu::EmuDisc& disc)
{
	const std::vector<std::string> titles = emu::TrackTitles(disc);
	std::string joined;
	for (size_t i = 0; i < titles.size(); i++)
		joined += (i > 0 ? ", " : "") + titles[i];
	return joined;
}

// A copy of three.disc with its tab set.
std::string WriteProtected()
{
	std::ifstream in(kThree);
	std::ostringstream text;
	text << in.rdbuf() << "write-protect = yes\n";
	const std::string path = TempPath("protected.disc");
	std::ofstream(path) << text.str();
	return path;
}

struct CliCase {
	const char* name;
	std::string script;
	int status;
	std::string out;
	std::string err;
	std::string rawAfter;    // the disc title afterwards
	std::string titlesAfter; // the track titles afterwards
};

const char kRaw[] = "0;Test Disc//1-2;Group//";
const char kTitles[] = "First, , Third";
const char kList[] = "Disc: Test Disc\n"
                     "  1   3:05.07  SP        Group  First\n"
                     "  2  10:00.00  LP2       Group  <UNTITLED>\n"
                     "  3   0:59.86  LP4 mono  -      Third\n";

std::vector<CliCase> Cases()
{
	return {
	    {"List", "cli list", 0, kList, "", kRaw, kTitles},
	    {"ListJson", "cli list --json", 0,
	     "{\"disc\": \"Test Disc\", \"groups\": [{\"number\": 1, \"name\": \"Group\", \"first\": "
	     "1, "
	     "\"last\": 2}], \"tracks\": [{\"number\": 1, \"group\": 1, \"title\": \"First\", "
	     "\"length\": \"3:05.07\", \"encoding\": \"SP\", \"channels\": 2, \"protected\": false}, "
	     "{\"number\": 2, \"group\": 1, \"title\": \"<UNTITLED>\", \"length\": \"10:00.00\", "
	     "\"encoding\": \"LP2\", \"channels\": 2, \"protected\": false}, {\"number\": 3, "
	     "\"group\": "
	     "null, \"title\": \"Third\", \"length\": \"0:59.86\", \"encoding\": \"LP4\", "
	     "\"channels\": "
	     "1, \"protected\": true}]}\n",
	     "", kRaw, kTitles},
	    {"Status", "cli play && cli stop && cli goto 2 && cli pause && cli status", 0,
	     "State: paused\nTrack: 2 of 3\nPosition: 0:00.00\nDisc: Test Disc\n", "", kRaw, kTitles},
	    {"PauseStopAndSteps",
	     "cli pause && cli next && cli next && cli previous && cli stop && cli status", 0,
	     "State: stopped\nTrack: 2 of 3\nPosition: 0:00.00\nDisc: Test Disc\n", "", kRaw, kTitles},
	    {"NextAfterTheLast", "cli goto 3 && cli next", 5, "",
	     "korvane-cli: no track after the last\n", kRaw, kTitles},
	    {"Capacity", "cli capacity", 0,
	     "Recorded:  14:05.06\nTotal:     80:00.00\nAvailable: 71:39.79\n", "", kRaw, kTitles},
	    {"RenameDiscKeepsTheGroups", "cli rename-disc 'New Name'", 0, "", "",
	     "0;New Name//1-2;Group//", kTitles},
	    {"RenameTrack", "cli rename 2 Second", 0, "", "", kRaw, "First, Second, Third"},
	    {"DeleteMovesTheGroup", "cli delete 1", 0, "", "", "0;Test Disc//1;Group//", ", Third"},
	    {"DeleteEmptiesTheGroup", "cli delete 1 && cli delete 1", 0, "", "", "0;Test Disc//",
	     "Third"},
	    {"MoveIntoTheGroup", "cli move 3 2", 0, "", "", "0;Test Disc//1-3;Group//",
	     "First, Third, "},
	    {"MoveOutOfTheGroup", "cli move 1 3", 0, "", "", "0;Test Disc//1;Group//",
	     ", Third, First"},
	    {"Groups",
	     "cli group new 3 3 Solo && cli group rename 1 Pair && cli group remove 2 && cli group "
	     "new 3 3 'Last one'",
	     0, "", "", "0;Test Disc//1-2;Pair//3;Last one//", kTitles},
	    {"Erase", "cli erase --yes", 0, "", "", "", ""},
	    // Errors, each with its status.
	    {"EraseWithoutYes", "cli erase", 1, "",
	     "korvane-cli: bad command or arguments: erase; see korvane-cli --help\n", kRaw, kTitles},
	    {"UnknownCommand", "cli shuffle", 1, "",
	     "korvane-cli: bad command or arguments: shuffle; see korvane-cli --help\n", kRaw, kTitles},
	    {"NotANumber", "cli goto two", 1, "", "korvane-cli: a track number counts from 1\n", kRaw,
	     kTitles},
	    {"NoSuchTrack", "cli delete 4", 5, "", "korvane-cli: no track 4 on the disc\n", kRaw,
	     kTitles},
	    {"NoSuchGroup", "cli group rename 2 X", 5, "", "korvane-cli: no group 2 on the disc\n",
	     kRaw, kTitles},
	    {"GroupOverlapping", "cli group new 2 3 X", 5, "",
	     "korvane-cli: refused: cannot make the group (--trace tells why)\n", kRaw, kTitles},
	    {"SlashInAName", "cli group rename 1 A/B", 5, "", "korvane-cli: a name cannot hold \"/\"\n",
	     kRaw, kTitles},
	    {"MissingNode", kCli + " --device /dev/bus/usb/001/099 list", 2, "",
	     "korvane-cli: cannot open /dev/bus/usb/001/099: No such file or directory\n", kRaw,
	     kTitles},
	    // The trace shows what the library prints, apart from the tool's own lines.
	    // A rename reads no disc title it does not use: no title load is
	    // traced ("RGC:", "MD():").
	    {"TraceOfTheRenames", "cli --trace rename 2 Second && cli --trace rename-disc 'New Name'",
	     0, "", "~Track():\tEntered\n", "0;New Name//1-2;Group//", "First, Second, Third"},
	    // The disc title is read only by a command that shows it.
	    {"Trace", "cli --trace status", 0,
	     "State: stopped\nTrack: 1 of 3\nPosition: 0:00.00\nDisc: Test Disc\n",
	     "RGC:\t\tRawTitle (24): 0;Test Disc//1-2;Group//\nMD():\t\tGroupCount: 2\n", kRaw,
	     kTitles},
	    // Without --device: the first supported recorder on the bus.
	    {"BusScan", kCli + " status", 0,
	     "State: stopped\nTrack: 1 of 3\nPosition: 0:00.00\nDisc: Test Disc\n", "", kRaw, kTitles},
	};
}

class CliToolTest : public ::testing::TestWithParam<CliCase>
{
};

TEST_P(CliToolTest, OutputStatusAndDisc)
{
	const CliCase& c = GetParam();
	Session session = Cli(kThree, c.script);
	EXPECT_EQ(session.outcome.status, c.status);
	EXPECT_EQ(session.outcome.out, c.out);
	EXPECT_EQ(session.outcome.err, c.err);
	EXPECT_EQ(session.disc.rawTitle, c.rawAfter);
	EXPECT_EQ(Titles(session.disc), c.titlesAfter);
}

INSTANTIATE_TEST_SUITE_P(Commands, CliToolTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CliCase>& param) {
	                         return param.param.name;
                         });

TEST(CliTool, KindsOfRefusal)
{
	const struct {
		std::string script;
		std::vector<std::string> options;
		int status;
		const char* err;
	} cases[] = {
	    {"cli list", {"--no-disc"}, 4, "korvane-cli: no disc in the recorder\n"},
	    {"cli status", {"--no-disc"}, 0, ""},
	    {"cli list",
	     {"--model", "0x0087"},
	     2,
	     "korvane-cli: /dev/bus/usb/001/002 is not a supported recorder\n"},
	    {"", {"--model", "0x0087"}, 2, "korvane-cli: no supported recorder on the USB bus\n"},
	    {"cli list", {"--unplug-after", "0"}, 2, "korvane-cli: the recorder does not answer\n"},
	    // A node the user may not open: root is made nobody for the run; any
	    // other user loses the node's permissions.
	    {"if [ \"$(id -u)\" = 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups " +
	         kCli + " --device @DEVICE list; else chmod 000 \"$UMOCKDEV_DIR\"@DEVICE; cli list; fi",
	     {},
	     3,
	     "korvane-cli: cannot open /dev/bus/usb/001/002: Permission denied\n"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.script);
		const std::string script = !c.script.empty() ? c.script : kCli + " list";
		Session session = Cli(kThree, script, c.options);
		EXPECT_EQ(session.outcome.status, c.status);
		EXPECT_EQ(session.outcome.err, c.err);
	}
	// A write-protected disc: the tool or the recorder refuses, nothing changes.
	const std::string protectedDisc = WriteProtected();
	for (const auto& [script, err] : std::vector<std::pair<std::string, std::string>>{
	         {"cli rename 1 X", "korvane-cli: the disc is write-protected\n"},
	         {"cli delete 1", "korvane-cli: the disc is write-protected\n"},
	         {"cli move 1 2", "korvane-cli: the disc is write-protected\n"},
	         {"cli group remove 1", "korvane-cli: the disc is write-protected\n"},
	         {"cli erase --yes", "korvane-cli: the disc is write-protected\n"}}) {
		SCOPED_TRACE(script);
		Session session = Cli(protectedDisc, script);
		EXPECT_EQ(session.outcome.status, 5);
		EXPECT_EQ(session.outcome.err, err);
		EXPECT_EQ(session.disc.rawTitle, kRaw);
		EXPECT_EQ(Titles(session.disc), kTitles);
	}
}

// A recorder that implements only the listing and the transport: what it
// cannot be asked shows as "?" (or null), what it cannot do is told so.
TEST(CliTool, RecorderWithoutTheStatusQueriesStillWorks)
{
	const struct {
		std::string script;
		int status;
		std::string out;
		std::string err;
	} cases[] = {
	    {"cli list", 0,
	     "Disc: Test Disc\n"
	     "  1   3:05.07  SP        Group  First\n"
	     "  2  10:00.00  LP2       Group  <UNTITLED>\n"
	     "  3   0:59.86  LP4 mono  -      Third\n",
	     ""},
	    {"cli list --json | grep -c '\"protected\": null'", 0, "1\n", ""},
	    {"cli status", 0, "State: ?\nTrack: 1 of 3\nPosition: 0:00.00\nDisc: Test Disc\n", ""},
	    {"cli capacity", 5, "", "korvane-cli: this recorder does not report its capacity\n"},
	    {"cli rename 1 X", 5, "",
	     "korvane-cli: this recorder does not support the command to rename the track\n"},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.script);
		Session session = Cli(kThree, c.script, {"--profile", "minimal"});
		EXPECT_EQ(session.outcome.status, c.status);
		EXPECT_EQ(session.outcome.out, c.out);
		EXPECT_EQ(session.outcome.err, c.err);
		EXPECT_EQ(session.disc.rawTitle, kRaw);
		EXPECT_EQ(Titles(session.disc), kTitles);
	}
}

TEST(CliTool, Help)
{
	Outcome help = RunEmulator(KORVANE_EMULATOR_CLI, {"--disc", kThree, "--", kCli, "--help"});
	EXPECT_EQ(help.status, 0);
	EXPECT_EQ(help.out.rfind("usage: korvane-cli [--device NODE] [--trace] COMMAND", 0), 0u);
	EXPECT_NE(help.out.find("exit status: 0 done, 1 bad usage"), std::string::npos);
	Outcome none = RunEmulator(KORVANE_EMULATOR_CLI, {"--disc", kThree, "--", kCli});
	EXPECT_EQ(none.status, 1);
	EXPECT_EQ(none.out, "");
	EXPECT_EQ(none.err, help.out);
}

} // namespace
