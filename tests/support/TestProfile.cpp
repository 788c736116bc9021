#include "TestProfile.h"

#include <cstdlib>

std::string ktest::TestProfile()
{
	const char* profile = std::getenv("KORVANE_TEST_PROFILE");
	return profile != nullptr ? profile : "";
}

bool ktest::DefaultRecorder()
{
	const std::string profile = TestProfile();
	return profile.empty() || profile == "portable";
}
