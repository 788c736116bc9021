#ifndef KORVANE_TESTS_SUPPORT_RUN_EMULATOR_H
#define KORVANE_TESTS_SUPPORT_RUN_EMULATOR_H

#include <string>
#include <vector>

struct Outcome {
	int status = -1;
	std::string out;
	std::string err;
};

// Runs the emulator program with args, without this process's preload, as
// from a shell, the kit's test profile (TestProfile.h) first; captures
// standard output and error apart.
Outcome RunEmulator(const std::string& emulator, const std::vector<std::string>& args);

#endif
