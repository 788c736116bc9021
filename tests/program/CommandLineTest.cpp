// The built Korvane's own options: --help and --version answer and exit
// without touching a recorder or the settings.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "ProgramFixture.h"

namespace
{

struct Result {
	int status = -1;
	std::string out;
	std::string err;
};

Result RunKorvane(const std::string& arguments)
{
	std::string errPath = ktest::PrivateSettingsPath() + ".stderr";
	std::string command = std::string(KORVANE_EXECUTABLE) + " " + arguments + " 2>" + errPath;
	Result result;
	FILE* pipe = popen(command.c_str(), "r");
	if (pipe == nullptr)
		return result;
	char buffer[4096];
	size_t got;
	while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
		result.out.append(buffer, got);
	int status = pclose(pipe);
	result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	result.err = ktest::ReadFile(errPath);
	return result;
}

} // namespace

TEST(CommandLine, HelpPrintsTheUsageAndExits)
{
	Result r = RunKorvane("--help");
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out,
	          std::string("Usage: ") + KORVANE_EXECUTABLE +
	              " DEVICE\n"
	              "Remote control for the Sony NetMD recorder at its raw USB device node,\n"
	              "for example /dev/bus/usb/001/004 for bus 001, device 004 of lsusb.\n"
	              "korvane-open finds the recorder by itself and starts Korvane on it.\n"
	              "\n"
	              "  --help     print this text\n"
	              "  --version  print the version\n"
	              "\n"
	              "Settings: $XDG_CONFIG_HOME/Korvane.settings (~/.config/Korvane.settings);\n"
	              "the file must exist, and an empty one gives the defaults.\n");
	EXPECT_EQ(r.err, "");
}

TEST(CommandLine, VersionComesFromTheResources)
{
	Result r = RunKorvane("--version");
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out, "Korvane 0.0.2\n");
	EXPECT_EQ(r.err, "");
}
