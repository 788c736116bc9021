#ifndef KORVANE_TESTS_SUPPORT_WAIT_H
#define KORVANE_TESTS_SUPPORT_WAIT_H

#include <functional>

namespace ktest
{

// Long enough for a busy machine with two cores: a wait that holds ends as
// soon as it holds, so only a failing test ever waits this long.
constexpr int kTimeoutMs = 30000;

// Polls condition every few milliseconds until it holds (true) or the
// time-out passes (the last poll's answer). Tests wait for a state, never
// for a time: a moment the program must be caught at is held through the
// emulator.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kTimeoutMs);

} // namespace ktest

#endif
