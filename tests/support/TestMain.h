#ifndef KORVANE_TESTS_SUPPORT_TEST_MAIN_H
#define KORVANE_TESTS_SUPPORT_TEST_MAIN_H

#include <functional>

// The test main of every test program: it runs the tests in private
// temporary and runtime folders (TMPDIR, XDG_RUNTIME_DIR; a crashed
// testbed leaves its folder behind, and runs side by side or a desktop
// session never meet), without a screen unless one is asked for, and, in
// programs that talk to emulated devices, with the umockdev preload.
namespace ktest
{

// A second use of the test binary: run as "<binary> option ...", it runs
// command (with the arguments after the option) instead of the tests and
// exits with its result, before any folder is made. Register from a
// static initializer.
bool AddCommand(const char* option, std::function<int(int argc, char** argv)> command);

} // namespace ktest

#endif
