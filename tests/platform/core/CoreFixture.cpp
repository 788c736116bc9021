/*
 * Keeps one event list behind a mutex. Readers get copies, and WaitForCount locks anew for each
 * check, so Add can get in between.
 */
#include "CoreFixture.h"

void Recorder::Add(const std::string& event)
{
	std::lock_guard<std::mutex> lock(fLock);
	fEvents.push_back(event);
}

std::vector<std::string> Recorder::Events() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fEvents;
}

size_t Recorder::Count() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fEvents.size();
}

bool Recorder::WaitForCount(size_t count) const
{
	return WaitFor([&] { return Count() >= count; });
}
