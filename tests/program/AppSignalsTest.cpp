// The Korvane executable against the emulated recorder, ended by a signal:
// a quit in order with the settings written, and a second signal during
// that quit ends it at once.

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include <Testbed.h>

#include "ProgramFixture.h"

extern char** environ;

namespace
{

// Korvane run as its own process, its console in two files.
class Child
{
public:
	explicit Child(const std::string& node)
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
		std::string program = KORVANE_EXECUTABLE;
		std::string device = node;
		char* argv[] = {program.data(), device.data(), nullptr};
		if (posix_spawn(&fPid, program.c_str(), &actions, nullptr, argv, environ) != 0)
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

} // namespace
