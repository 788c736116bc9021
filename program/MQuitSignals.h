#ifndef KORVANE_MQUIT_SIGNALS_H
#define KORVANE_MQUIT_SIGNALS_H

#include <Messenger.h>

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) quit
// Korvane the way closing its main window does: the application is asked
// to quit, ends its threads and writes its settings. A second one while it
// quits ends the process at once, as the signal would have.
class MQuitSignals
{
public:
	// Blocks the signals in the calling thread and so in every thread it
	// starts afterwards. First thing in main, before any other thread runs.
	static void Block();
	// Starts the thread that takes the signals and asks the application to
	// quit. Does nothing unless Block has run in this thread, so that a
	// program run inside a test keeps the signals' usual effect.
	static void Watch(const BMessenger& application);

private:
	MQuitSignals() = delete;
};

#endif
