// korvane-open against emulated devices on the bus: which recorder it starts
// Korvane on, and the alerts it puts up, answered as a user would.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <mutex>
#include <sys/stat.h>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <Application.h>
#include <DisplayTest.h>
#include <Testbed.h>

#include "OpenMain.h"
#include "ProgramFixture.h"

namespace
{

const char* kTitle = "Korvane";
const char* kChoose = "Several NetMD recorders are plugged in. Which one should Korvane control?";

emu::EmuDisc Disc(uint16_t product)
{
	emu::EmuDisc disc;
	disc.productId = product;
	return disc;
}

std::string Started(const std::string& node)
{
	return "korvane-open:\tStarting Korvane on " + node + "\n";
}

// The node as a button names it, "Net MD Walkman (001/002)".
std::string Label(const std::string& name, const std::string& node)
{
	return name + " (" + node.substr(std::string("/dev/bus/usb/").size()) + ")";
}

// Waits until the launcher's alert is up (the display comes up with it)
// and returns its text.
std::string WaitForAlert()
{
	std::string text;
	ktest::WaitFor(
	    [&] {
		    text = displaytest::AlertText(kTitle);
		    return !text.empty();
	    },
	    ktest::kTimeoutMs);
	return text;
}

bool Press(const std::string& label)
{
	return displaytest::PressAlertButton(kTitle, label, ktest::kTimeoutMs);
}

// Takes from the calling thread the right to override file permissions, so
// that a test run as root meets an unwritable node as a desktop user does.
// Other threads keep theirs.
void DropFileOverride()
{
	__user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
	__user_cap_data_struct data[2] = {};
	ASSERT_EQ(syscall(SYS_capget, &header, data), 0);
	for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
		data[cap / 32].effective &= ~(1u << (cap % 32));
	ASSERT_EQ(syscall(SYS_capset, &header, data), 0);
}

class Launcher : public ::testing::Test
{
protected:
	struct Outcome {
		int result = -1;
		std::vector<std::string> started; // the nodes Korvane was started on
		bool displayAtStart = false;      // an alert had been up before the start
		std::string settingsAtStart;      // the settings file as Korvane found it
		std::string out;
		std::string err;
	};

	// Runs korvane-open on this thread while driver answers its alerts on
	// another; the starter records instead of replacing the process.
	Outcome RunLauncher(const std::function<void()>& driver)
	{
		Outcome outcome;
		auto starter = [&](const std::string& node) {
			std::lock_guard<std::mutex> hold(fLock);
			fStarted.push_back(node);
			outcome.displayAtStart = be_app != nullptr;
			outcome.settingsAtStart =
			    ktest::FileExists(fSettings) ? ktest::ReadFile(fSettings) : "(none)";
			return true;
		};
		ktest::OutputCapture capture;
		std::thread driving(driver);
		char name[] = "korvane-open";
		char* argv[] = {name, nullptr};
		outcome.result = OpenMain(1, argv, starter);
		driving.join();
		capture.Stop();
		outcome.out = capture.Stdout();
		outcome.err = capture.Stderr();
		std::lock_guard<std::mutex> hold(fLock);
		outcome.started = fStarted;
		return outcome;
	}

	// For drivers: waits until Korvane was started, then quits the alert
	// that is still up (the real starter replaces the process instead).
	void QuitOnceStarted()
	{
		ktest::WaitFor([&] {
			std::lock_guard<std::mutex> hold(fLock);
			return !fStarted.empty();
		});
		Press("Quit");
	}

	// Private, so that no run touches the user's own.
	std::string fSettings = ktest::PrivateSettingsPath();
	emu::Testbed fTestbed;
	std::mutex fLock;
	std::vector<std::string> fStarted;
};

} // namespace

TEST_F(Launcher, OneRecorderStartsAtOnceWithoutAnyWindow)
{
	fTestbed.AddDevice(0x046D, 0xC077);
	fTestbed.AddDevice(0x054C, 0x0087);
	std::string node = fTestbed.AddRecorder(Disc(0x0075));

	Outcome o = RunLauncher([] {});
	EXPECT_EQ(o.result, 0);
	EXPECT_EQ(o.started, std::vector<std::string>{node});
	EXPECT_FALSE(o.displayAtStart);
	EXPECT_EQ(o.out, Started(node));
	EXPECT_EQ(o.err, "");
}

// Korvane finds a settings file at its first start: an empty one, in a
// settings folder made for it; a file that is there stays as it is; where
// none can be made, Korvane still starts and its alert names the file.
TEST_F(Launcher, KorvaneFindsASettingsFileAtItsStart)
{
	DropFileOverride();
	const std::string config = fSettings.substr(0, fSettings.rfind('/'));
	const struct {
		const char* name;
		std::string folder; // XDG_CONFIG_HOME
		const char* before; // the file's content, or null for none
		bool writable;
		const char* atStart;
	} kCases[] = {
	    {"no file", config, nullptr, true, ""},
	    {"no folder", config + "/new/deeper", nullptr, true, ""},
	    {"a file", config, "SaveWindow: false\n", true, "SaveWindow: false\n"},
	    {"an unwritable folder", config + "/locked", nullptr, false, "(none)"},
	};
	const std::string node = fTestbed.AddRecorder(Disc(0x0075));
	for (const auto& c : kCases) {
		SCOPED_TRACE(c.name);
		setenv("XDG_CONFIG_HOME", c.folder.c_str(), 1);
		fSettings = c.folder + "/Korvane.settings";
		if (c.before != nullptr)
			ktest::WriteFile(fSettings, c.before);
		if (!c.writable) {
			ASSERT_EQ(mkdir(c.folder.c_str(), 0500), 0);
		}

		Outcome o = RunLauncher([] {});
		EXPECT_EQ(o.result, 0);
		EXPECT_EQ(o.settingsAtStart, c.atStart);
		EXPECT_EQ(o.out, Started(node));
		EXPECT_EQ(o.err, c.writable ? ""
		                            : "korvane-open: cannot create " + fSettings +
		                                  ": Permission denied\n");
	}
}

TEST_F(Launcher, SeveralRecordersLetTheUserPickOneByItsName)
{
	fTestbed.AddRecorder(Disc(0x0084));
	std::string deck = fTestbed.AddRecorder(Disc(0x0081));

	std::string text;
	Outcome o = RunLauncher([&] {
		text = WaitForAlert();
		Press(Label("Net MD", deck));
	});
	EXPECT_EQ(text, kChoose);
	EXPECT_EQ(o.result, 0);
	EXPECT_EQ(o.started, std::vector<std::string>{deck});
	EXPECT_EQ(o.out, Started(deck));
	EXPECT_EQ(o.err, "");
}

TEST_F(Launcher, MoreRecordersThanButtonsArePaged)
{
	std::vector<std::string> nodes;
	for (uint16_t product : {0x0086, 0x0085, 0x0084, 0x0080})
		nodes.push_back(fTestbed.AddRecorder(Disc(product)));

	bool paged = false;
	Outcome o = RunLauncher([&] {
		// Page one: two recorders and the way on; page two: the other two.
		WaitForAlert();
		paged = Press("Others…") && Press(Label("Net MD", nodes[3]));
	});
	EXPECT_TRUE(paged);
	EXPECT_EQ(o.started, std::vector<std::string>{nodes[3]});
}

TEST_F(Launcher, NoneFoundQuitsWhenAskedTo)
{
	fTestbed.AddDevice(0x054D, 0x0086);
	std::string text;
	Outcome o = RunLauncher([&] {
		text = WaitForAlert();
		Press("Quit");
	});
	EXPECT_EQ(text, "No NetMD recorder found.");
	EXPECT_EQ(o.result, 1);
	EXPECT_TRUE(o.started.empty());
	EXPECT_EQ(o.out, "");
	EXPECT_EQ(o.err, "");
}

TEST_F(Launcher, NoneFoundStartsOnTheRecorderPluggedInMeanwhile)
{
	std::string node;
	Outcome o = RunLauncher([&] {
		WaitForAlert();
		// An unsupported device arriving first changes nothing.
		fTestbed.AddDevice(0x046D, 0xC077);
		node = fTestbed.AddRecorder(Disc(0x0085));
		QuitOnceStarted();
	});
	EXPECT_EQ(o.result, 0);
	EXPECT_EQ(o.started, std::vector<std::string>{node});
	EXPECT_EQ(o.out, Started(node));
	EXPECT_EQ(o.err, "");
}

TEST_F(Launcher, UnwritableNodeNamesTheFixAndTryAgainStartsOnceItIsWritable)
{
	fTestbed.AddDevice(0x046D, 0xC077);
	std::string node = fTestbed.AddRecorder(Disc(0x0084));
	fTestbed.SetWritable(node, false);
	DropFileOverride();

	std::string text;
	Outcome o = RunLauncher([&] {
		text = WaitForAlert();
		// As a fixed rule does for the user once the recorder is back.
		fTestbed.SetWritable(node, true);
		Press("Try Again");
	});
	EXPECT_EQ(text, "The NetMD recorder " + Label("Net MD Walkman", node) +
	                    " cannot be opened for writing: Permission denied.\n\n"
	                    "Korvane needs the udev rule 70-korvane.rules, which gives the user at the "
	                    "desktop access to the supported recorders. The Korvane package installs "
	                    "it; after a build from source, copy packaging/70-korvane.rules to "
	                    "/etc/udev/rules.d/ and run \"sudo udevadm control --reload\". Then "
	                    "unplug the recorder and plug it in again.");
	EXPECT_EQ(o.result, 0);
	EXPECT_EQ(o.started, std::vector<std::string>{node});
	EXPECT_EQ(o.err, "");
}

TEST_F(Launcher, HelpAndUnknownArguments)
{
	const struct {
		const char* argument;
		int result;
		bool onStdout;
	} cases[] = {{"--help", 0, true}, {"-h", 0, true}, {"/dev/bus/usb/001/002", 2, false}};
	for (const auto& c : cases) {
		ktest::OutputCapture capture;
		char name[] = "korvane-open";
		std::string argument = c.argument;
		char* argv[] = {name, argument.data(), nullptr};
		int result = OpenMain(2, argv, [](const std::string&) { return true; });
		capture.Stop();
		EXPECT_EQ(result, c.result) << c.argument;
		const std::string& usage = c.onStdout ? capture.Stdout() : capture.Stderr();
		EXPECT_EQ(usage.rfind("usage: korvane-open\n", 0), 0u) << c.argument;
		EXPECT_EQ((c.onStdout ? capture.Stderr() : capture.Stdout()), "") << c.argument;
	}
}
