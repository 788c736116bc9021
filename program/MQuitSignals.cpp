#include "MQuitSignals.h"

#include <AppDefs.h>

#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace
{

const int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t QuitSet()
{
	sigset_t set;
	sigemptyset(&set);
	for (int signal : kQuitSignals)
		sigaddset(&set, signal);
	return set;
}

[[noreturn]] void EndBySignal(int signal)
{
	struct sigaction usual = {};
	usual.sa_handler = SIG_DFL;
	sigaction(signal, &usual, nullptr);
	sigset_t one;
	sigemptyset(&one);
	sigaddset(&one, signal);
	pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
	raise(signal);
	_exit(128 + signal);
}

} // namespace

void MQuitSignals::Block()
{
	const sigset_t set = QuitSet();
	pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void MQuitSignals::Watch(const BMessenger& application)
{
	sigset_t blocked;
	pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
	for (int signal : kQuitSignals) {
		if (sigismember(&blocked, signal) != 1)
			return;
	}
	std::thread([application] {
		const sigset_t set = QuitSet();
		int signal = 0;
		if (sigwait(&set, &signal) != 0)
			return;
		// A quit request, the same as closing the main window sends. Once
		// the application has gone, or at the next signal, the end is now.
		if (application.SendMessage(B_QUIT_REQUESTED) == B_OK)
			sigwait(&set, &signal);
		EndBySignal(signal);
	}).detach();
}
