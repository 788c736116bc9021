#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

int main(int argc, char** argv)
{
	// A runtime directory of our own (Qt wants one, mode 0700), so that runs
	// side by side and a desktop session never meet.
	std::string pattern =
	    (std::filesystem::temp_directory_path() / "korvane-gui-test-XXXXXX").string();
	char* runtime = mkdtemp(pattern.data());
	if (runtime == nullptr)
		return 2;
	setenv("XDG_RUNTIME_DIR", runtime, 1);
	setenv("QT_QPA_PLATFORM", "offscreen", 0);
	testing::InitGoogleTest(&argc, argv);
	int result = RUN_ALL_TESTS();
	std::filesystem::remove_all(runtime);
	return result;
}
