// The Korvane executable against the emulated recorder, ended by a signal:
// a quit in order with the settings written, a second signal during that
// quit ends it at once, and a signal while a start-up alert is up closes it
// and ends the program in order.

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include <DisplayTest.h>
#include <Testbed.h>

#include "KorvaneMain.h"
#include "MQuitSignals.h"
#include "ProgramFixture.h"
#include "TestMain.h"

extern char** environ;

namespace
{

// Korvane run as its own process, its console in two files.
class Child
{
public:
	explicit Child(const std::string& node) : Child({KORVANE_EXECUTABLE, node}) {}

	explicit Child(std::vector<std::string> arguments)
	{
		const char* base = getenv("TMPDIR");
		std::string pattern =
		    std::string(base != nullptr ? base : "/tmp") + "/korvane-signal.XXXXXX";
		std::vector<char> buffer(pattern.begin(), pattern.end());
		buffer.push_back('\0');
		fDir = mkdtemp(buffer.data()) != nullptr ? buffer.data() : "";
		setenv("QT_QPA_PLATFORM", "offscreen", 0);
		setenv("QT_LOGGING_RULES", "default.warning=false", 0);

		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (fDir + "/stdout").c_str(),
		                                 O_WRONLY | O_CREAT | O_TRUNC, 0600);
		posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (fDir + "/stderr").c_str(),
		                                 O_WRONLY | O_CREAT | O_TRUNC, 0600);
		std::vector<char*> argv;
		for (std::string& argument : arguments)
			argv.push_back(argument.data());
		argv.push_back(nullptr);
		if (posix_spawn(&fPid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
			fPid = -1;
		posix_spawn_file_actions_destroy(&actions);
	}

	~Child()
	{
		if (fPid > 0) {
			kill(fPid, SIGKILL);
			Wait();
		}
	}

	bool Started() const { return fPid > 0; }
	std::string Out() const { return ktest::ReadFile(fDir + "/stdout"); }
	bool Printed(const std::string& line) const
	{
		return ktest::WaitFor([&] { return Out().find(line) != std::string::npos; });
	}
	void Signal(int signal) const { kill(fPid, signal); }
	// Whether it ended in time (one that hangs is killed by the destructor),
	// and its wait status.
	bool Ended(int* status)
	{
		const bool ended = ktest::WaitFor([&] {
			const pid_t done = waitpid(fPid, status, WNOHANG);
			return done == fPid;
		});
		if (ended)
			fPid = -1;
		return ended;
	}
	// The wait status.
	int Wait()
	{
		int status = 0;
		while (waitpid(fPid, &status, 0) < 0 && errno == EINTR) {
		}
		fPid = -1;
		return status;
	}

private:
	std::string fDir;
	pid_t fPid = -1;
};

// Run as "<test binary> --korvane-alert DEVICE", the binary is Korvane as
// its main starts it, and says on its console which alert it shows once
// that is up: the test signals it then and not before.
int KorvaneReportingAlerts(int argc, char** argv)
{
	MQuitSignals::Watch();
	setvbuf(stdout, nullptr, _IOLBF, 0);
	std::thread([] {
		if (ktest::WaitFor([] { return !displaytest::AlertText("Error").empty(); }))
			printf("Test:\tAlert up: %s\n", displaytest::AlertText("Error").c_str());
	}).detach();
	std::vector<char*> arguments = {const_cast<char*>("Korvane")};
	arguments.insert(arguments.end(), argv, argv + argc);
	arguments.push_back(nullptr);
	return KorvaneMain(argc + 1, arguments.data());
}

[[maybe_unused]] const bool sRegistered =
    ktest::AddCommand("--korvane-alert", KorvaneReportingAlerts);

std::string TestBinary()
{
	char path[4096];
	const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	return std::string(path, length > 0 ? static_cast<size_t>(length) : 0);
}

class Signals : public ::testing::TestWithParam<int>
{
};

TEST_P(Signals, QuitInOrderAndWriteTheSettings)
{
	emu::Testbed testbed;
	const std::string node = testbed.AddRecorder(ktest::DemoDisc());
	const std::string settings = ktest::PrivateSettingsPath();
	ktest::WriteFile(settings, "");

	Child korvane(node);
	ASSERT_TRUE(korvane.Started());
	ASSERT_TRUE(korvane.Printed("MakeList:\tDone - Returning\n")) << korvane.Out();
	korvane.Signal(GetParam());
	const int status = korvane.Wait();
	const std::string out = korvane.Out();

	ASSERT_TRUE(WIFEXITED(status)) << status;
	EXPECT_EQ(WEXITSTATUS(status), 0);
	EXPECT_EQ(
	    ktest::FindInOrder(out, {"QuitReq'd:\tEntered\n", "~MApp():\tKilling Polling thread\n",
	                             "QuitReq'd:\tAbout to exit\n", "Main:\t\tDeleting be_app\n",
	                             "~MApp:\t\tDeleted NetMD\n", "~Settings:\tEntered\n",
	                             "~Settings:\tExiting\n", "~MApp:\t\tExiting\n"}),
	    "")
	    << out;
	EXPECT_EQ(ktest::ReadFile(settings), ktest::DefaultSettingsText());
}

INSTANTIATE_TEST_SUITE_P(Each, Signals, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& param) {
	                         return std::string(sigabbrev_np(param.param));
                         });

// The poller is held inside a pass, so the quit waits for it; a second
// signal then ends the program without writing anything.
TEST(SignalDuringQuit, EndsAtOnce)
{
	emu::Testbed testbed;
	const std::string node = testbed.AddRecorder(ktest::DemoDisc());
	emu::Recorder& recorder = testbed.RecorderAt(node);
	const std::string settings = ktest::PrivateSettingsPath();
	ktest::WriteFile(settings, "kept as it is\n");

	Child korvane(node);
	ASSERT_TRUE(korvane.Started());
	ASSERT_TRUE(korvane.Printed("MakeList:\tDone - Returning\n")) << korvane.Out();
	recorder.Hold().Set(ktest::PositionQuery());
	ASSERT_TRUE(recorder.Hold().WaitHeld());
	korvane.Signal(SIGTERM);
	ASSERT_TRUE(korvane.Printed("~MApp():\tKilling Polling thread\n")) << korvane.Out();
	korvane.Signal(SIGINT);
	const int status = korvane.Wait();
	recorder.Hold().Release();
	const std::string out = korvane.Out();

	ASSERT_TRUE(WIFSIGNALED(status)) << status;
	EXPECT_EQ(WTERMSIG(status), SIGINT);
	EXPECT_EQ(out.find("QuitReq'd:\tAbout to exit\n"), std::string::npos) << out;
	EXPECT_EQ(ktest::ReadFile(settings), "kept as it is\n");
}

// Neither alert holds the program: the signal closes it, the refused start
// ends as it does after the button, and nothing is written.
TEST(SignalDuringStartupAlert, ClosesItAndEndsInOrder)
{
	const struct {
		bool recorder; // a recorder that can be opened (else no device at all)
		int signal;
		const char* alert;
	} kCases[] = {
	    {false, SIGTERM, "NetMD not supported or not plugged in"},
	    {true, SIGINT, "Error initialising "},
	    {true, SIGHUP, "Error initialising "},
	};
	for (const auto& c : kCases) {
		SCOPED_TRACE(sigabbrev_np(c.signal));
		emu::Testbed testbed;
		const std::string node =
		    c.recorder ? testbed.AddRecorder(ktest::DemoDisc()) : "/dev/bus/usb/009/099";
		const std::string settings = ktest::PrivateSettingsPath();

		Child korvane({TestBinary(), "--korvane-alert", node});
		ASSERT_TRUE(korvane.Started());
		ASSERT_TRUE(korvane.Printed(std::string("Test:\tAlert up: ") + c.alert)) << korvane.Out();
		korvane.Signal(c.signal);
		int status = 0;
		ASSERT_TRUE(korvane.Ended(&status)) << korvane.Out();
		const std::string out = korvane.Out();

		ASSERT_TRUE(WIFEXITED(status)) << status;
		EXPECT_EQ(WEXITSTATUS(status), 0);
		std::vector<std::string> order = {"Main:\t\tRunning MApplication\n",
		                                  "QuitReq'd:\tEntered\n",
		                                  "QuitReq'd:\tAbout to exit\n",
		                                  "Main:\t\tDeleting be_app\n",
		                                  "~MApp:\t\tEntering\n",
		                                  "~MApp:\t\tDeleted NetMD\n",
		                                  "~MApp:\t\tExiting\n"};
		if (c.recorder)
			order.insert(order.end() - 1, "~MApp:\t\tDeleting Settings\n");
		EXPECT_EQ(ktest::FindInOrder(out, order), "") << out;
		EXPECT_EQ(ktest::CountLines(out, "QuitReq'd:\tEntered\n"), 1) << out;
		EXPECT_EQ(ktest::Count(out, "MApp:\t\tSpawned thread to poll MD\n"), 0) << out;
		EXPECT_FALSE(ktest::FileExists(settings));
	}
}

} // namespace
