// Start to first window: runs the command and prints the milliseconds from
// its start until the X server maps its first top-level window, then ends
// it.
//
//   bench_first_window COMMAND [ARGS...]
#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
	if (argc < 2) {
		fprintf(stderr, "usage: bench_first_window COMMAND [ARGS...]\n");
		return 2;
	}
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr) {
		fprintf(stderr, "bench_first_window: no display\n");
		return 1;
	}
	XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
	XSync(display, False);

	const auto start = std::chrono::steady_clock::now();
	const pid_t child = fork();
	if (child == 0) {
		// The command's console stays out of the result.
		const int quiet = open("/dev/null", O_WRONLY);
		dup2(quiet, STDOUT_FILENO);
		dup2(quiet, STDERR_FILENO);
		execvp(argv[1], argv + 1);
		_exit(127);
	}
	for (;;) {
		XEvent event;
		XNextEvent(display, &event);
		if (event.type == MapNotify && !event.xmap.override_redirect)
			break;
	}
	const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
	printf("%.1f\n", took.count());
	kill(child, SIGTERM);
	waitpid(child, nullptr, 0);
	XCloseDisplay(display);
	return 0;
}
