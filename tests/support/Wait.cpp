/*
 * Polls on the steady clock, so changes to the system time don't stretch or cut a wait.
 */
#include "Wait.h"

#include <chrono>
#include <thread>

namespace ktest
{

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
	auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
	while (!condition()) {
		// A last poll catches a condition that came true during the final sleep.
		if (std::chrono::steady_clock::now() > deadline)
			return condition();
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	return true;
}

} // namespace ktest
