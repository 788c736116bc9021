#ifndef KORVANE_EMULATOR_COMMAND_HOLD_H
#define KORVANE_EMULATOR_COMMAND_HOLD_H

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace emu
{

// Catches a client at a chosen point of its work: the n-th command that
// begins with a given prefix is held on arrival. Its send transfer does not
// complete, so the client's thread waits inside that exchange (holding
// whatever locks it holds) until the test releases it. One hold at a time.
class CommandHold
{
public:
	CommandHold() = default;
	~CommandHold();

	CommandHold(const CommandHold&) = delete;
	CommandHold& operator=(const CommandHold&) = delete;

	// Holds the nth command from now on (1: the next one) whose first bytes
	// are prefix; an empty prefix matches every command. Replaces a hold
	// that has not been reached yet; set while a command is held, it applies
	// to the commands after that one.
	void Set(const std::vector<uint8_t>& prefix, int nth = 1);
	// Waits until the command is being held; false if it has not arrived
	// within the time-out.
	bool WaitHeld(std::chrono::milliseconds timeout = std::chrono::seconds(30));
	// Lets the held command go on; with none held, drops the hold set.
	void Release();
	// Lets a held command go on and drops any hold set.
	void Cancel();
	// True while a command is being held.
	bool Holding() const;

	// Called for every command as it arrives, on the serving thread; returns
	// once the command may go on. A hold nobody releases gives up after a
	// minute, so that a failing test cannot hang the serving thread for good.
	void Pass(const std::vector<uint8_t>& command);

private:
	mutable std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<uint8_t> fPrefix;
	int fToGo = 0; // matching commands until the held one; 0: no hold set
	bool fHolding = false;
};

} // namespace emu

#endif
