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

// Whether the kit's recorders are the default one ("portable" or no
// profile). A test whose assertions are that recorder's exact wire traffic
// (transfer counts, a deck's timing) checks them only then, saying why.
bool DefaultRecorder();

} // namespace ktest

#endif
