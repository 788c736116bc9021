#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "AppResources.h"
#include "SingleLaunch.h"
#include "TestApplication.h"

extern char** environ;

namespace
{

struct Start {
	int status = -1;
	std::string output;
};

// Starts this binary as a second program start with the given signature
// and launch flags, and waits for it to end.
Start StartAgain(const char* signature, uint32 flags)
{
	Start start;
	int out[2];
	if (pipe(out) != 0)
		return start;
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
	posix_spawn_file_actions_addclose(&actions, out[0]);
	std::string flagText = std::to_string(flags);
	char self[] = "/proc/self/exe";
	char option[] = "--start";
	std::string sig = signature;
	char* argv[] = {self, option, sig.data(), flagText.data(), nullptr};
	pid_t pid = -1;
	int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
	posix_spawn_file_actions_destroy(&actions);
	close(out[1]);
	if (spawned == 0) {
		char buffer[256];
		ssize_t got;
		while ((got = read(out[0], buffer, sizeof(buffer))) > 0)
			start.output.append(buffer, static_cast<size_t>(got));
		int status = 0;
		waitpid(pid, &status, 0);
		start.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	}
	close(out[0]);
	return start;
}

// Launch flags for the tests, put back afterwards.
class SingleLaunchFlags
{
public:
	explicit SingleLaunchFlags(uint32 flags) { SingleLaunch::SetLaunchFlagsForTesting(flags); }
	~SingleLaunchFlags() { SingleLaunch::SetLaunchFlagsForTesting(-1); }
};

int CountOf(const Recorder& recorder, const std::string& event)
{
	auto events = recorder.Events();
	return static_cast<int>(std::count(events.begin(), events.end(), event));
}

} // namespace

TEST(SingleLaunch, ASecondStartHandsOverToTheRunningOneAndEnds)
{
	SingleLaunchFlags flags(B_SINGLE_LAUNCH);
	Recorder appEvents, mainEvents, otherEvents;
	auto* app = new RecordingApp("application/x-vnd.Korvane-Single", &appEvents);
	NewWindow("M", &mainEvents, true);
	NewWindow("O", &otherEvents, true);

	struct Case {
		const char* signature;
		uint32 flags;
		const char* output;
	};
	// The handover comes last: any wrong one before it would be seen first.
	const Case cases[] = {
	    {"application/x-vnd.Korvane-Other", B_SINGLE_LAUNCH, "started\n"},
	    {"application/x-vnd.Korvane-Single", B_MULTIPLE_LAUNCH, "started\n"},
	    {"application/X-VND.korvane-single", B_SINGLE_LAUNCH, ""},
	};
	std::vector<Start> starts;
	std::thread starter([&] {
		for (const Case& c : cases)
			starts.push_back(StartAgain(c.signature, c.flags));
		WaitFor([&] { return CountOf(mainEvents, "M:_ACR") >= 1; });
		app->PostMessage(B_QUIT_REQUESTED);
	});
	app->Run();
	starter.join();
	delete app;

	ASSERT_EQ(starts.size(), std::size(cases));
	for (size_t i = 0; i < starts.size(); i++) {
		EXPECT_EQ(starts[i].status, 0) << cases[i].signature;
		EXPECT_EQ(starts[i].output, cases[i].output) << cases[i].signature;
	}
	EXPECT_EQ(CountOf(mainEvents, "M:_ACR"), 1);
	EXPECT_EQ(CountOf(otherEvents, "O:_ACR"), 0);

	// Once the running one has ended, the next start runs.
	Start after = StartAgain("application/x-vnd.Korvane-Single", B_SINGLE_LAUNCH);
	EXPECT_EQ(after.status, 0);
	EXPECT_EQ(after.output, "started\n");
}

// A child the running instance forked, hanging before it could exec, keeps
// none of its claim: once the instance has ended the next start runs.
TEST(SingleLaunch, AHangingForkedChildDoesNotKeepTheClaim)
{
	SingleLaunchFlags flags(B_SINGLE_LAUNCH);
	Recorder appEvents;
	auto* app = new RecordingApp("application/x-vnd.Korvane-Forked", &appEvents);
	int hang[2];
	ASSERT_EQ(pipe(hang), 0);
	pid_t child = fork();
	if (child == 0) {
		char byte;
		close(hang[1]);
		ssize_t got = read(hang[0], &byte, 1);
		_exit(got < 0 ? 1 : 0);
	}
	ASSERT_GT(child, 0);
	close(hang[0]);
	delete app;

	Start after = StartAgain("application/x-vnd.Korvane-Forked", B_SINGLE_LAUNCH);
	close(hang[1]);
	int status = 0;
	waitpid(child, &status, 0);
	EXPECT_EQ(after.status, 0);
	EXPECT_EQ(after.output, "started\n");
}

TEST(SingleLaunch, WithoutResourcesAnApplicationIsMultipleLaunch)
{
	EXPECT_EQ(SingleLaunch::LaunchFlags(), uint32(B_MULTIPLE_LAUNCH));
}
