// main() for test binaries that talk to emulated devices: runs the tests in
// a process with the umockdev preload and private temporary and runtime
// directories (a crashed testbed leaves its folder behind).
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "Preload.h"

int main(int argc, char** argv)
{
	emu::EnsurePreloaded(argc, argv);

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
	mkdir(runtime.c_str(), 0700);
	setenv("TMPDIR", dir.c_str(), 1);
	setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

	testing::InitGoogleTest(&argc, argv);
	int result = RUN_ALL_TESTS();
	std::filesystem::remove_all(dir, error);
	return result;
}
