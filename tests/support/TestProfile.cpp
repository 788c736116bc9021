/*
 * Reads the profile name from the environment afresh on each call.
 */
#include "TestProfile.h"

#include <cstdlib>

std::string ktest::TestProfile()
{
	const char* profile = std::getenv("KORVANE_TEST_PROFILE");
	return profile != nullptr ? profile : "";
}
