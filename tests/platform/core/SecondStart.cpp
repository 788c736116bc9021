#include <cstdio>
#include <cstdlib>

#include "Application.h"
#include "SingleLaunch.h"
#include "TestMain.h"

namespace
{

// Run as "--start <signature> <launch flags>", the binary is a second
// program start for the single launch tests: it makes its application
// object, says so and ends. It shares the first start's folders.
int StartApplication(int argc, char** argv)
{
	if (argc != 2)
		return 2;
	SingleLaunch::SetLaunchFlagsForTesting(std::atoll(argv[1]));
	auto* app = new BApplication(argv[0]);
	std::printf("started\n");
	std::fflush(stdout);
	delete app;
	return 0;
}

[[maybe_unused]] const bool sRegistered = ktest::AddCommand("--start", StartApplication);

} // namespace
