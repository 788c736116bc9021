#include "OpenMain.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace
{

const char* kUsage = "usage: korvane-open\n"
                     "\n"
                     "Finds a Sony NetMD recorder on the USB bus and starts Korvane on it.\n"
                     "With several recorders it asks which one; with none it waits until one\n"
                     "is plugged in.\n";

} // namespace

int OpenMain(int argc, char** argv, const MLauncher::Starter& starter)
{
	if (argc > 1 && strcmp(argv[1], "--version") == 0) {
		printf("korvane-open %s\n", KORVANE_VERSION);
		return 0;
	}
	if (argc > 1) {
		bool help = strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0;
		fputs(kUsage, help ? stdout : stderr);
		return help ? 0 : 2;
	}
	MLauncher launcher(starter);
	return launcher.Run();
}

bool ExecKorvane(const std::string& node)
{
	// Installed or built, Korvane lies beside korvane-open.
	char self[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
	if (length <= 0) {
		fprintf(stderr, "korvane-open: cannot find my own location: %s\n", strerror(errno));
		return false;
	}
	std::string program(self, static_cast<size_t>(length));
	program = program.substr(0, program.rfind('/') + 1) + "Korvane";
	char* arguments[] = {program.data(), const_cast<char*>(node.c_str()), nullptr};
	fflush(nullptr);
	execv(program.c_str(), arguments);
	fprintf(stderr, "korvane-open: cannot start %s: %s\n", program.c_str(), strerror(errno));
	return false;
}
