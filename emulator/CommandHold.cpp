#include "CommandHold.h"

#include <algorithm>

namespace emu
{

namespace
{

constexpr std::chrono::minutes kGiveUp(1);

} // namespace

CommandHold::~CommandHold()
{
	Cancel();
}

void CommandHold::Set(const std::vector<uint8_t>& prefix, int nth)
{
	std::lock_guard<std::mutex> hold(fLock);
	fPrefix = prefix;
	fToGo = std::max(nth, 1);
}

bool CommandHold::WaitHeld(std::chrono::milliseconds timeout)
{
	std::unique_lock<std::mutex> hold(fLock);
	return fChanged.wait_for(hold, timeout, [this] { return fHolding; });
}

void CommandHold::Release()
{
	std::lock_guard<std::mutex> hold(fLock);
	if (fHolding)
		fHolding = false;
	else
		fToGo = 0;
	fChanged.notify_all();
}

void CommandHold::Cancel()
{
	std::lock_guard<std::mutex> hold(fLock);
	fHolding = false;
	fToGo = 0;
	fChanged.notify_all();
}

bool CommandHold::Holding() const
{
	std::lock_guard<std::mutex> hold(fLock);
	return fHolding;
}

void CommandHold::Pass(const std::vector<uint8_t>& command)
{
	std::unique_lock<std::mutex> hold(fLock);
	if (fToGo == 0 || fHolding || command.size() < fPrefix.size() ||
	    !std::equal(fPrefix.begin(), fPrefix.end(), command.begin()))
		return;
	if (--fToGo > 0)
		return;
	fHolding = true;
	fChanged.notify_all();
	if (!fChanged.wait_for(hold, kGiveUp, [this] { return !fHolding; })) {
		fHolding = false;
		fChanged.notify_all();
	}
}

} // namespace emu
