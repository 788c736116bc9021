// netmdcli of Debian's minidisc-utils, an independent NetMD client, run
// against the emulated recorder: its listing with groups, status, capacity,
// rename, move and delete, and the disc each leaves. Its bus scan finds the
// emulated device by itself.
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <filesystem>

#include "Disc.h"
#include "RunEmulator.h"
#include "TestProfile.h"

namespace
{

const std::string kDemo = std::string(KORVANE_DISC_DIR) + "/demo.disc";

// What netmdcli prints before every command's own lines.
const std::string kHeader = "Net MD Walkman\n"
                            "Raw title: 0;Summer Mix '02//1-6;Side A//7-11;Side B//12-14;Bonus// \n"
                            "Disc Title: Summer Mix '02\n"
                            "\n";

// Why netmdcli (libnetmd of minidisc-utils 0.9.16) cannot talk to the
// recorder of a profile, or nullptr. These are netmdcli's own limits, so its
// tests run against the other recorders only.
const char* NetmdcliCannotTalkTo(const std::string& profile)
{
	const struct {
		const char* profile;
		const char* why;
	} limits[] = {
	    {"deck", "netmdcli reads the interim reply as the answer"},
	    {"slow", "netmdcli sleeps a second at every empty poll: a listing takes minutes"},
	    {"queued", "netmdcli reads a long refusal as a title: its listing never ends"},
	    {"chunked", "netmdcli reads the disc title from one reply"},
	    {"minimal", "netmdcli's listing asks what this recorder does not implement"},
	};
	for (const auto& limit : limits)
		if (profile == limit.profile)
			return limit.why;
	return nullptr;
}

struct Netmdcli {
	Outcome outcome;
	emu::EmuDisc before;
	emu::EmuDisc after;
};

Netmdcli RunNetmdcli(const std::vector<std::string>& args)
{
	const std::string result = std::filesystem::temp_directory_path().string() + "/netmdcli-" +
	                           std::to_string(getpid()) + ".disc";
	// netmdcli is built without the sanitizers: in a sanitizer build the
	// emulator hands it the sanitizer's runtime, whose leak check would judge
	// netmdcli's own leaks.
	std::vector<std::string> all = {
	    "--disc",        kDemo, "--result", result, "--", "env", "ASAN_OPTIONS=detect_leaks=0",
	    KORVANE_NETMDCLI};
	all.insert(all.end(), args.begin(), args.end());
	Netmdcli run;
	run.outcome = RunEmulator(KORVANE_EMULATOR_CLI, all);
	std::string error;
	EXPECT_TRUE(emu::LoadDiscFile(kDemo, run.before, &error)) << error;
	EXPECT_TRUE(emu::LoadDiscFile(result, run.after, &error)) << error;
	return run;
}

TEST(Netmdcli, ListsTheDiscWithItsGroups)
{
	if (const char* why = NetmdcliCannotTalkTo(ktest::TestProfile()))
		GTEST_SKIP() << why;
	Netmdcli run = RunNetmdcli({});
	EXPECT_EQ(run.outcome.status, 0);
	EXPECT_EQ(run.outcome.out,
	          "Net MD Walkman\n"
	          "Raw title: 0;Summer Mix '02//1-6;Side A//7-11;Side B//12-14;Bonus// \n"
	          "Disc Title: Summer Mix '02\n"
	          "\n"
	          "Group: Side A\n"
	          "  Track  0: UnPROT Stereo - 03:42:10 - Morning Light\n"
	          "  Track  1: UnPROT Stereo - 04:05:00 - Paper Boats\n"
	          "  Track  2: UnPROT Stereo - 03:18:44 - Coastline\n"
	          "  Track  3: UnPROT    LP2 - 05:01:72 - Slow Tide\n"
	          "  Track  4: UnPROT Stereo - 02:57:03 - \n"
	          "  Track  5: UnPROT    LP2 - 04:30:15 - Harbour Lights\n"
	          "Group: Side B\n"
	          "  Track  6: UnPROT Stereo - 03:33:33 - Northbound\n"
	          "  Track  7: UnPROT    LP2 - 06:12:08 - Night Drive\n"
	          "  Track  8: UnPROT Stereo - 04:44:60 - Glass Houses\n"
	          "  Track  9: UnPROT    LP4 - 03:09:21 - Radio Edit\n"
	          "  Track 10: UnPROT    LP2 - 12:47:50 - The Long Way Home (Live)\n"
	          "Group: Bonus\n"
	          "  Track 11: UnPROT    LP4 - 02:21:00 - Interlude\n"
	          "  Track 12: TrPROT Stereo - 04:18:80 - Afterglow\n"
	          "  Track 13: UnPROT    LP4 - 03:55:12 - Demo Tape\n"
	          "\n"
	          "--Empty Groups--\n"
	          "\n"
	          "\n");
	EXPECT_EQ(run.outcome.err, "");
	EXPECT_EQ(emu::FormatDisc(run.after), emu::FormatDisc(run.before));
}

TEST(Netmdcli, StatusAndCapacity)
{
	if (const char* why = NetmdcliCannotTalkTo(ktest::TestProfile()))
		GTEST_SKIP() << why;
	Netmdcli status = RunNetmdcli({"status"});
	EXPECT_EQ(status.outcome.status, 0);
	EXPECT_EQ(status.outcome.out, kHeader + "Current track: Morning Light \n"
	                                        "Current playback position: 00:00:00.00\n");
	Netmdcli capacity = RunNetmdcli({"capacity"});
	EXPECT_EQ(capacity.outcome.status, 0);
	EXPECT_EQ(capacity.outcome.out, kHeader + "Recorded:  01:04:36.63\n"
	                                          "Total:     01:20:00.00\n"
	                                          "Available: 00:36:43.12\n");
	EXPECT_EQ(capacity.outcome.err, "");
}

TEST(Netmdcli, RenameMoveAndDeleteLeaveWhatTheyAskedFor)
{
	if (const char* why = NetmdcliCannotTalkTo(ktest::TestProfile()))
		GTEST_SKIP() << why;
	std::vector<std::string> titles = emu::TrackTitles(RunNetmdcli({}).before);

	Netmdcli rename = RunNetmdcli({"rename", "0", "Hello"});
	EXPECT_EQ(rename.outcome.status, 0);
	std::vector<std::string> renamed = titles;
	renamed[0] = "Hello";
	EXPECT_EQ(emu::TrackTitles(rename.after), renamed);

	Netmdcli move = RunNetmdcli({"move", "0", "2"});
	EXPECT_EQ(move.outcome.status, 0);
	std::vector<std::string> moved = titles;
	moved.erase(moved.begin());
	moved.insert(moved.begin() + 2, titles[0]);
	EXPECT_EQ(emu::TrackTitles(move.after), moved);

	Netmdcli erase = RunNetmdcli({"delete", "0"});
	EXPECT_EQ(erase.outcome.status, 0);
	std::vector<std::string> deleted(titles.begin() + 1, titles.end());
	EXPECT_EQ(emu::TrackTitles(erase.after), deleted);

	// netmdcli leaves the disc title alone on all three; the recorder does
	// too.
	for (const Netmdcli* run : {&rename, &move, &erase}) {
		EXPECT_EQ(run->after.rawTitle, run->before.rawTitle);
		EXPECT_EQ(run->outcome.err, "");
	}
}

} // namespace
