#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Application.h"
#include "SingleLaunch.h"
#include "TestSupport.h"

// Run as "--start <signature> <launch flags>", the binary is a second
// program start for the single launch tests: it makes its application
// object, says so and ends.
static int StartApplication(const char* signature, const char* flags)
{
	SingleLaunch::SetLaunchFlagsForTesting(std::atoll(flags));
	auto* app = new BApplication(signature);
	std::printf("started\n");
	std::fflush(stdout);
	delete app;
	return 0;
}

int main(int argc, char** argv)
{
	if (argc == 4 && std::strcmp(argv[1], "--start") == 0)
		return StartApplication(argv[2], argv[3]);

	// A runtime directory of our own, so that parallel runs and a desktop
	// session never meet; the second starts inherit it.
	TempDir runtime;
	setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
