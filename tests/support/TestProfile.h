#ifndef KORVANE_TESTS_SUPPORT_TEST_PROFILE_H
#define KORVANE_TESTS_SUPPORT_TEST_PROFILE_H

#include <string>

namespace ktest
{

// The recorder profile (emulator/Profile.h) that every emulated recorder
// the kit creates follows: the environment's KORVANE_TEST_PROFILE, empty
// when it is unset or empty (the default recorder). The test main gives it
// to every recorder a testbed of the process adds, RunEmulator to every
// emulator program it runs; CTest's profile runs set it.
std::string TestProfile();

} // namespace ktest

#endif
