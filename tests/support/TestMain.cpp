/*
 * Runs a registered command when the first argument names one, otherwise the tests. Commands enter
 * a shared map through AddCommand, which must happen before main looks there. For tests, main
 * settles the preload and profile where built in, points the environment at a fresh folder, runs
 * GoogleTest and removes the folder.
 */
#include "TestMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include <sys/stat.h>

#ifdef KORVANE_TEST_PRELOAD
#include "Preload.h"
#include "Profile.h"
#include "Testbed.h"
#include "TestProfile.h"
#endif

namespace
{

std::map<std::string, std::function<int(int, char**)>>& Commands()
{
	// Built on first use, so static initializers in other files can register whatever order they
	// run in.
	static std::map<std::string, std::function<int(int, char**)>> commands;
	return commands;
}

#ifdef KORVANE_TEST_PRELOAD
// Every recorder a testbed of this process adds follows the test profile;
// false for a name that is no profile.
bool UseTestProfile()
{
	const std::string profile = ktest::TestProfile();
	if (profile.empty())
		return true;
	const std::vector<std::string> names = emu::ProfileNames();
	if (std::find(names.begin(), names.end(), profile) == names.end()) {
		std::fprintf(stderr, "KORVANE_TEST_PROFILE: no profile named %s\n", profile.c_str());
		return false;
	}
	// The lambda holds its own copy of profile, as it is called after this function returns.
	emu::Testbed::SetEveryRecorder(
	    [profile](emu::Recorder& recorder) { emu::ApplyProfile(recorder, profile); });
	return true;
}
#endif

} // namespace

bool ktest::AddCommand(const char* option, std::function<int(int argc, char** argv)> command)
{
	Commands()[option] = std::move(command);
	return true;
}

int main(int argc, char** argv)
{
	if (argc > 1) {
		auto command = Commands().find(argv[1]);
		// For "prog opt a b" argc is 4, so the command gets 2 arguments and its argv[0] is a, not
		// the program.
		if (command != Commands().end())
			return command->second(argc - 2, argv + 2);
	}
#ifdef KORVANE_TEST_PRELOAD
	emu::EnsurePreloaded(argc, argv);
	if (!UseTestProfile())
		return 1;
#endif

	std::error_code error;
	std::filesystem::path base = std::filesystem::temp_directory_path(error);
	if (error)
		base = ".";
	std::string pattern = (base / "korvane-test-XXXXXX").string();
	if (mkdtemp(pattern.data()) == nullptr) {
		perror("mkdtemp");
		return 1;
	}
	std::filesystem::path dir = pattern;
	std::filesystem::path runtime = dir / "runtime";
	// Qt wants its runtime folder private (mode 0700).
	mkdir(runtime.c_str(), 0700);
	// Set before the tests run, so each TempDir they make lands inside dir.
	setenv("TMPDIR", dir.c_str(), 1);
	setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
	setenv("QT_QPA_PLATFORM", "offscreen", 0);

	testing::InitGoogleTest(&argc, argv);
	int result = RUN_ALL_TESTS();
	std::filesystem::remove_all(dir, error);
	return result;
}
