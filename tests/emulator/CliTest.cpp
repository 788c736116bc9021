// korvane-emulator run as a user runs it: a command against the recorder.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <string>
#include <vector>

#include "RunEmulator.h"

namespace
{

Outcome Emulate(const std::vector<std::string>& args)
{
	return RunEmulator(KORVANE_EMULATOR_CLI, args);
}

const std::string kThree = std::string(KORVANE_DISC_DIR) + "/three.disc";

TEST(Cli, RunsTheCommandAgainstTheNode)
{
	Outcome o = Emulate({"--disc", kThree, "--", KORVANE_PROBE, "play", "@DEVICE"});
	EXPECT_EQ(o.status, 0);
	EXPECT_EQ(o.out, "09 18 c3 00 75 00 00 00\n");
	EXPECT_EQ(o.err, "");
}

TEST(Cli, LogPrintsCommandsAndReplies)
{
	Outcome o = Emulate({"--disc", kThree, "--log", "--", KORVANE_PROBE, "play", "@DEVICE"});
	EXPECT_EQ(o.status, 0);
	EXPECT_EQ(o.out, "09 18 c3 00 75 00 00 00\n");
	EXPECT_EQ(o.err, "emulator: command 00 18 c3 ff 75 00 00 00\n"
	                 "emulator: reply 09 18 c3 00 75 00 00 00\n");
}

TEST(Cli, DeckModeAnswersTransportWithAnInterimReply)
{
	const std::string interim = "0f 18 c3 ff 75 00 00 00\n";
	const std::string final = "09 18 c3 00 75 00 00 00\n";
	const struct {
		std::vector<std::string> options;
		std::string out;
	} cases[] = {
	    {{"--deck"}, interim},
	    // Product 0081 is a deck unless told otherwise.
	    {{"--model", "0x0081"}, interim},
	    {{"--model", "0x0081", "--no-deck"}, final},
	    {{"--model", "0x0084"}, final},
	};
	for (const auto& c : cases) {
		std::vector<std::string> args = {"--disc", kThree};
		args.insert(args.end(), c.options.begin(), c.options.end());
		args.insert(args.end(), {"--", KORVANE_PROBE, "play", "@DEVICE"});
		Outcome o = Emulate(args);
		EXPECT_EQ(o.status, 0) << c.options.back();
		EXPECT_EQ(o.out, c.out) << c.options.back();
	}
	Outcome logged =
	    Emulate({"--disc", kThree, "--deck", "--log", "--", KORVANE_PROBE, "play", "@DEVICE"});
	EXPECT_EQ(logged.err, "emulator: command 00 18 c3 ff 75 00 00 00\n"
	                      "emulator: reply 0f 18 c3 ff 75 00 00 00\n"
	                      "emulator: final reply 09 18 c3 00 75 00 00 00\n");
}

TEST(Cli, SubstitutesTheNodeInsideArgumentsAndPassesTheStatus)
{
	Outcome o =
	    Emulate({"--disc", kThree, "--", "sh", "-c", "test -e @DEVICE && echo @DEVICE && exit 3"});
	EXPECT_EQ(o.status, 3);
	EXPECT_EQ(o.out, "/dev/bus/usb/001/002\n");
}

TEST(Cli, BusScanSeesTheRecorder)
{
	Outcome o = Emulate({"--disc", kThree, "--model", "0x0081", "--", KORVANE_PROBE, "scan"});
	EXPECT_EQ(o.status, 0);
	EXPECT_EQ(o.out, "054c:0081 bus 1 address 2 Net MD\n");
	EXPECT_EQ(o.err, "");
}

TEST(Cli, FaultOptions)
{
	Outcome unplugged =
	    Emulate({"--disc", kThree, "--unplug-after", "1", "--", KORVANE_PROBE, "play", "@DEVICE"});
	EXPECT_EQ(unplugged.status, 1);
	EXPECT_EQ(unplugged.err, "probe: exchange failed\n");
	Outcome stalled =
	    Emulate({"--disc", kThree, "--stall", "--", KORVANE_PROBE, "play", "@DEVICE"});
	EXPECT_EQ(stalled.status, 1);
}

TEST(Cli, BadUse)
{
	Outcome noDisc = Emulate({"--", "true"});
	EXPECT_EQ(noDisc.status, 2);
	EXPECT_EQ(noDisc.err.rfind("usage: korvane-emulator --disc FILE", 0), 0u);
	Outcome missing = Emulate({"--disc", "no-such.disc", "--", "true"});
	EXPECT_EQ(missing.status, 2);
	EXPECT_EQ(missing.err, "korvane-emulator: cannot read no-such.disc\n");
	Outcome noCommand = Emulate({"--disc", kThree, "--", "no-such-command-here"});
	EXPECT_EQ(noCommand.status, 127);
	// A product id has 16 bits: a wider one is refused, not cut.
	Outcome wideModel = Emulate({"--disc", kThree, "--model", "0x10084", "--", "true"});
	EXPECT_EQ(wideModel.status, 2);
	EXPECT_EQ(wideModel.err, "korvane-emulator: --model needs a number from 0 to 65535\n");
	// A hold names whole bytes in hex and a match counted from 1.
	for (const char* hold : {"0018c", "00zz", "0018@0", "@2", "0018@x"}) {
		Outcome bad = Emulate({"--disc", kThree, "--hold", hold, "--", "true"});
		EXPECT_EQ(bad.status, 2) << hold;
		EXPECT_EQ(bad.err, "korvane-emulator: --hold needs HEX bytes, then @N (N from 1)\n")
		    << hold;
	}
}

// On a machine without umockdev the loader would skip the preload with a
// warning, and the command would find no recorder. Here the preload is
// hidden behind an empty file in a private mount namespace.
TEST(Cli, SaysWhenThePreloadCannotBeLoaded)
{
	if (std::system("unshare -rm true 2>/dev/null") != 0)
		GTEST_SKIP() << "no user and mount namespaces here";
	// Where the loader finds the preload, as this test runs under it.
	void* handle = dlopen("libumockdev-preload.so.0", RTLD_NOW | RTLD_NOLOAD);
	ASSERT_NE(handle, nullptr);
	link_map* map = nullptr;
	ASSERT_EQ(dlinfo(handle, RTLD_DI_LINKMAP, &map), 0);
	const std::string preload = map->l_name;
	dlclose(handle);

	Outcome o = RunEmulator("/usr/bin/unshare",
	                        {"-rm", "sh", "-c", "mount --bind /dev/null \"$0\" && exec \"$@\"",
	                         preload, KORVANE_EMULATOR_CLI, "--disc", kThree, "--", "echo", "ran"});
	EXPECT_EQ(o.status, 1);
	EXPECT_EQ(o.out, "");
	EXPECT_EQ(o.err, "korvane-emulator: the umockdev preload cannot be loaded (" + preload +
	                     ": file too short); without it no program sees the emulated recorder: "
	                     "install the package umockdev\n");
}

} // namespace
