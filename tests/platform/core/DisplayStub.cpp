#include "Display.h"

#include <atomic>

// The core tests run without a display; this counts the calls instead.
std::atomic<int> gDisplayStarts{0};
std::atomic<int> gDisplayStops{0};

namespace display
{

void Start()
{
	++gDisplayStarts;
}

void Stop()
{
	++gDisplayStops;
}

} // namespace display
