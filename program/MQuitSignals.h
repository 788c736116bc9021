#ifndef KORVANE_MQUIT_SIGNALS_H
#define KORVANE_MQUIT_SIGNALS_H

#include <Messenger.h>

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) quit
// Korvane the way closing its main window does: the application is asked
// to quit, ends its threads and writes its settings. A second one while it
// quits ends the process at once, as the signal would have. They are taken
// from the first line of main on: an alert that is up (a start-up failure)
// closes, and the program goes on to its orderly end.
class MQuitSignals
{
public:
	// Blocks the signals in the calling thread, and so in every thread it
	// starts afterwards, and starts the thread that takes them. First thing
	// in main, before any other thread runs.
	static void Watch();
	// The application to ask from now on; a signal that came before it is
	// passed on now. Without Watch (a program run inside a test) no signal
	// is ever passed on.
	static void Deliver(const BMessenger& application);

private:
	MQuitSignals() = delete;
};

#endif
