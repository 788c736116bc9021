// The test kit's profile runs: every recorder a testbed adds and every
// emulator program the kit runs follows the profile named in
// KORVANE_TEST_PROFILE; an unknown name stops the test program.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include <string>

#include "Profile.h"
#include "RecorderFixture.h"
#include "RunEmulator.h"

namespace
{

const char* kPlay = "00 18 c3 ff 75 00 00 00";

TEST(TestProfile, EveryRecorderATestbedAddsIsSetUp)
{
	emu::Testbed::SetEveryRecorder(
	    [](emu::Recorder& recorder) { emu::ApplyProfile(recorder, "slow"); });
	emu::Testbed testbed;
	const std::string slow = testbed.AddRecorder(ThreeTracks());
	// Clearing the hook affects recorders added from here on. The first one was set up when it was
	// added and keeps its 3 empty polls.
	emu::Testbed::SetEveryRecorder(nullptr);
	const std::string plain = testbed.AddRecorder(ThreeTracks());
	const struct {
		std::string node;
		int empty;
	} cases[] = {{slow, 3}, {plain, 0}};
	for (const auto& c : cases) {
		UsbClient client(c.node);
		ASSERT_TRUE(client.IsOpen());
		client.Send(Bytes(kPlay));
		// Await writes the count only once a reply is announced, so a -1 left here means none
		// came.
		int empty = -1;
		EXPECT_EQ(Hex(client.Await(10, &empty)), "09 18 c3 00 75 00 00 00");
		EXPECT_EQ(empty, c.empty) << c.node;
	}
}

TEST(TestProfile, TheEmulatorProgramIsRunWithTheProfile)
{
	const std::vector<std::string> args = {"--disc",
	                                       std::string(KORVANE_DISC_DIR) + "/three.disc",
	                                       "--",
	                                       KORVANE_PROBE,
	                                       "run",
	                                       "@DEVICE",
	                                       "0018c3ff75000000",
	                                       "."};
	// The variable is set around the first run alone, so the second run, with the same arguments,
	// shows the program without a profile.
	setenv("KORVANE_TEST_PROFILE", "slow", 1);
	Outcome slow = RunEmulator(KORVANE_EMULATOR_CLI, args);
	unsetenv("KORVANE_TEST_PROFILE");
	// The number before the colon agrees with the empty polls the test above counts for the same
	// command: 3 with the slow profile, 0 without.
	EXPECT_EQ(slow.out, "3: 09 18 c3 00 75 00 00 00\n");
	EXPECT_EQ(RunEmulator(KORVANE_EMULATOR_CLI, args).out, "0: 09 18 c3 00 75 00 00 00\n");
}

TEST(TestProfile, AnUnknownProfileStopsTheTestProgram)
{
	// The test starts its own executable again under an unknown profile. The filter matches this
	// test too, so the child has to stop before it runs any test, or it would start itself once
	// more.
	const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
	const std::string run = "KORVANE_TEST_PROFILE=Deck " + self +
	                        " --gtest_filter=TestProfile.* >/dev/null 2>" +
	                        (std::filesystem::temp_directory_path() / "profile-err").string();
	// std::system returns a wait status, from which the exit code must be taken.
	EXPECT_EQ(WEXITSTATUS(std::system(run.c_str())), 1);
	std::ifstream err(std::filesystem::temp_directory_path() / "profile-err");
	std::string line;
	std::getline(err, line);
	EXPECT_EQ(line, "KORVANE_TEST_PROFILE: no profile named Deck");
}

TEST(TestProfile, EveryProfileHasItsCTestRuns)
{
	std::string names = "portable";
	// The macro expands to the profile names as a list of string literals, without "portable",
	// which is therefore put in front. The comparison covers the order as well as the names.
	for (const char* profile : {KORVANE_TEST_PROFILES})
		names += std::string(",") + profile;
	std::string expected;
	for (const std::string& name : emu::ProfileNames())
		expected += (expected.empty() ? "" : ",") + name;
	EXPECT_EQ(names, expected);
}

} // namespace
