// Start-up and shutdown of the whole program against the emulated recorder:
// the console sequence of each way through, alerts answered by their
// button, and the settings file left alone or written back.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <DisplayTest.h>
#include <Testbed.h>
#include <Window.h>

#include "MApplication.h"
#include "MListWindow.h"
#include "MWindow.h"
#include "ProgramFixture.h"

namespace
{

const char* kRecorderAlert = "NetMD not supported or not plugged in";
// The settings file as the alert names it: where it lies on this system.
std::string SettingsAlert(const std::string& path)
{
	return "Error initialising " + path +
	       "\n\nAn empty file is enough: Korvane writes its settings into it when it quits.";
}

class Lifecycle : public ::testing::Test
{
protected:
	void SetUp() override { fSettings = ktest::PrivateSettingsPath(); }

	std::string fSettings;
	emu::Testbed fTestbed;
};

TEST_F(Lifecycle, WithoutArgumentPrintsUsageOnly)
{
	ktest::OutputCapture capture;
	int result = ktest::RunProgram({}, [] {});
	capture.Stop();
	EXPECT_EQ(result, 1);
	EXPECT_EQ(capture.Stdout(), "Incorrect usage. Correct usage is\n"
	                            "  ./Korvane [path to NetMD]\n"
	                            "Eg.\n"
	                            "  ./Korvane /dev/bus/usb/0/0\n");
	EXPECT_EQ(capture.Stderr(), "");
	EXPECT_EQ(be_app, nullptr);
}

struct NoRecorderCase {
	const char* name;
	std::function<std::string(emu::Testbed&)> node;
	const char* stderrText; // @NODE: the node
};

// Names the case in test listings instead of a byte dump.
void PrintTo(const NoRecorderCase& c, std::ostream* os)
{
	*os << c.name;
}

class NoRecorder : public Lifecycle, public ::testing::WithParamInterface<NoRecorderCase>
{
};

TEST_P(NoRecorder, AlertsAndQuitsWithoutTouchingSettings)
{
	std::string node = GetParam().node(fTestbed);
	ktest::WriteFile(fSettings, "kept as it is\n");

	ktest::OutputCapture capture;
	ktest::AlertSeen alert;
	int result = ktest::RunProgram({node}, [&] { alert = ktest::AnswerAlert("Bummer"); });
	capture.Stop();

	EXPECT_EQ(result, 0);
	EXPECT_TRUE(alert.pressed);
	EXPECT_EQ(alert.title, "Error");
	EXPECT_EQ(alert.text, kRecorderAlert);
	EXPECT_EQ(capture.Stdout(), "Main:\t\tCreating new MApplication(" + node + ")\n" +
	                                "Main:\t\tRunning MApplication\n"
	                                "QuitReq'd:\tEntered\n"
	                                "QuitReq'd:\tAbout to exit\n"
	                                "Main:\t\tDeleting be_app\n"
	                                "~MApp:\t\tEntering\n"
	                                "~MApp:\t\tDeleted NetMD\n"
	                                "~MApp:\t\tExiting\n");
	std::string expected = GetParam().stderrText;
	size_t at = expected.find("@NODE");
	if (at != std::string::npos)
		expected.replace(at, 5, node);
	EXPECT_EQ(capture.Stderr(), expected);
	EXPECT_EQ(ktest::ReadFile(fSettings), "kept as it is\n");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NoRecorder,
    ::testing::Values(
        NoRecorderCase{"UnsupportedModel",
                       [](emu::Testbed& bed) { return bed.AddDevice(0x054C, 0x0087); }, ""},
        NoRecorderCase{"OtherMaker",
                       [](emu::Testbed& bed) { return bed.AddDevice(0x054D, 0x0086); }, ""},
        NoRecorderCase{"MissingNode", [](emu::Testbed&) { return "/dev/bus/usb/001/099"; },
                       "USBDevice:\tCannot open @NODE: No such file or directory\n"
                       "NetMD:\t\tCannot open and configure USB Device\n"},
        NoRecorderCase{"NotBelowTheUsbFolder", [](emu::Testbed&) { return "/dev/null"; },
                       "USBDevice:\tNot a device below /dev/bus/usb/: @NODE\n"
                       "NetMD:\t\tCannot open and configure USB Device\n"}),
    [](const ::testing::TestParamInfo<NoRecorderCase>& param) { return param.param.name; });

TEST_F(Lifecycle, WithoutSettingsFileAlertsAndNeverCreatesIt)
{
	std::string node = fTestbed.AddRecorder(ktest::DemoDisc());

	ktest::OutputCapture capture;
	ktest::AlertSeen alert;
	int result = ktest::RunProgram({node}, [&] { alert = ktest::AnswerAlert("Bummer"); });
	capture.Stop();

	EXPECT_EQ(result, 0);
	EXPECT_TRUE(alert.pressed);
	EXPECT_EQ(alert.text, SettingsAlert(fSettings));
	EXPECT_EQ(capture.Stdout(), "Main:\t\tCreating new MApplication(" + node + ")\n" +
	                                "Settings:\tEntering.\n"
	                                "Settings:\tError opening file " +
	                                fSettings + "\n" +
	                                "Settings:\tExiting\n"
	                                "Main:\t\tRunning MApplication\n"
	                                "QuitReq'd:\tEntered\n"
	                                "QuitReq'd:\tAbout to exit\n"
	                                "Main:\t\tDeleting be_app\n"
	                                "~MApp:\t\tEntering\n"
	                                "~MApp:\t\tDeleted NetMD\n"
	                                "~MApp:\t\tDeleting Settings\n"
	                                "~Settings:\tEntered\n"
	                                "~Settings:\tExiting\n"
	                                "~MApp:\t\tExiting\n");
	EXPECT_EQ(capture.Stderr(), "");
	EXPECT_FALSE(ktest::FileExists(fSettings));
	EXPECT_TRUE(fTestbed.RecorderAt(node).Commands().empty());
}

// Checks every poller line of a run: well formed, and none after the
// application has let the poller go.
void ExpectPollerLines(const std::string& out)
{
	static const std::regex kPosition(
	    "PollMD:\t\tPosition: [0-9]+:[0-9]{2}\\.[0-9]{2} / [0-9]+:[0-9]{2}\\.[0-9]{2}\n");
	int positions = 0;
	for (size_t at = out.find("PollMD:\t\tPosition: "); at != std::string::npos;
	     at = out.find("PollMD:\t\tPosition: ", at + 1)) {
		std::string line = out.substr(at, out.find('\n', at) + 1 - at);
		EXPECT_TRUE(std::regex_match(line, kPosition)) << line;
		positions++;
	}
	EXPECT_GE(positions, 1);
	EXPECT_EQ(ktest::Count(out, "PollMD:\t\tCurrent Track: "), positions);
	size_t released = out.find("QuitReq'd:\tAbout to exit\n");
	ASSERT_NE(released, std::string::npos);
	EXPECT_EQ(out.find("PollMD:", released), std::string::npos);
}

TEST_F(Lifecycle, FullStartAndQuitWritesTheSettingsBack)
{
	std::string node = fTestbed.AddRecorder(ktest::DemoDisc());
	ktest::WriteFile(fSettings, "");

	ktest::OutputCapture capture;
	BRect control, list;
	std::string title;
	bool listed = false;
	int result = ktest::RunProgram({node}, [&] {
		listed = ktest::WaitFor([&] {
			return capture.Stdout().find("MakeList:\tDone - Returning\n") != std::string::npos;
		});
		MApplication* app = KorvaneApp();
		if (app->GetControl()->Lock()) {
			control = app->GetControl()->Frame();
			title = app->GetControl()->Title();
			app->GetControl()->Unlock();
		}
		if (app->GetListWindow() != nullptr && app->GetListWindow()->Lock()) {
			list = app->GetListWindow()->Frame();
			app->GetListWindow()->Unlock();
		}
		ktest::CloseWindow(app->GetControl());
	});
	capture.Stop();
	std::string out = capture.Stdout();

	ASSERT_TRUE(listed) << out;
	EXPECT_EQ(result, 0);
	EXPECT_FLOAT_EQ(control.left, 30);
	EXPECT_FLOAT_EQ(control.top, 30);
	EXPECT_FLOAT_EQ(control.right, 295);
	EXPECT_FLOAT_EQ(control.bottom, 118);
	EXPECT_FLOAT_EQ(list.left, 40);
	EXPECT_FLOAT_EQ(list.top, 40);
	EXPECT_FLOAT_EQ(list.right, 340);
	EXPECT_FLOAT_EQ(list.bottom, 440);
	EXPECT_EQ(title.rfind("Korvane: ", 0), 0u) << title;

	const std::vector<std::string> sequence = {
	    "Main:\t\tCreating new MApplication(" + node + ")\n",
	    "Settings:\tEntering.\n",
	    "Settings:\tFile is 0 bytes.\n",
	    "ParseSettings:\tCouldn't find Open Tracklist:  used default of true instead\n",
	    "Settings:\tExiting\n",
	    "MApp:\t\tSpawned thread to poll MD\n",
	    "ListContents:\tSpawned thread to update contents\n",
	    "Main:\t\tRunning MApplication\n",
	    "QuitReq'd:\tEntered\n",
	    "~MApp():\tKilling Polling thread\n",
	    "QuitReq'd:\tAbout to exit\n",
	    "Main:\t\tDeleting be_app\n",
	    "~MApp:\t\tEntering\n",
	    "~MApp:\t\tDeleted NetMD\n",
	    "~MApp:\t\tDeleting Settings\n",
	    "~Settings:\tEntered\n",
	    "~Settings:\tWriting new window settings.\n",
	    "~Settings:\tWriting window saving.\n",
	    "~Settings:\tWritting tracklist settings.\n",
	    "~Settings:\tExiting\n",
	    "~MApp:\t\tExiting\n",
	};
	EXPECT_EQ(ktest::FindInOrder(out, sequence), "") << out;
	for (const std::string& line : sequence)
		EXPECT_EQ(ktest::CountLines(out, line), 1) << line;
	// The listing thread had ended before the recorder went away.
	EXPECT_EQ(
	    ktest::FindInOrder(out, {"MakeList:\tDone - Returning\n", "~MApp:\t\tDeleted NetMD\n"}),
	    "");
	ExpectPollerLines(out);
	EXPECT_EQ(ktest::ReadFile(fSettings), ktest::DefaultSettingsText());
}

TEST_F(Lifecycle, WithoutListingAtStartOnlyTheMainWindowOpens)
{
	std::string node = fTestbed.AddRecorder(ktest::DemoDisc());
	ktest::WriteFile(fSettings, "Open Tracklist: false\nControl Left: 5\n");

	ktest::OutputCapture capture;
	bool noList = false;
	int result = ktest::RunProgram({node}, [&] {
		// Every window of the start exists once the entry point runs the
		// application; and a poller pass has run.
		ktest::WaitFor([&] {
			const std::string out = capture.Stdout();
			return out.find("Main:\t\tRunning MApplication\n") != std::string::npos &&
			       out.find("PollMD:\t\tListWindow is null, not highlighting\n") !=
			           std::string::npos;
		});
		noList = KorvaneApp()->GetListWindow() == nullptr && KorvaneApp()->CountWindows() == 1;
		ktest::CloseWindow(KorvaneApp()->GetControl());
	});
	capture.Stop();
	std::string out = capture.Stdout();

	EXPECT_EQ(result, 0);
	EXPECT_TRUE(noList);
	EXPECT_EQ(out.find("MakeList:"), std::string::npos);
	EXPECT_EQ(out.find("HiLight:"), std::string::npos);
	ExpectPollerLines(out);
	// Saving positions is on by default: the main window's frame as it stood.
	std::string written = ktest::ReadFile(fSettings);
	EXPECT_EQ(written.rfind("Control Left: 5.00\nControl Right: 295.00\n", 0), 0u) << written;
	EXPECT_NE(written.find("Open Tracklist: false\n"), std::string::npos) << written;
}

// The poller is held inside a pass (its highlight waits for the listing
// window's lock) while the application quits: the pass completes, then the
// poller ends, and the program comes down normally.
TEST_F(Lifecycle, QuitDuringAPollerPassCompletesThePass)
{
	std::string node = fTestbed.AddRecorder(ktest::DemoDisc());
	ktest::WriteFile(fSettings, "");

	ktest::OutputCapture capture;
	bool held = false, waited = false;
	int result = ktest::RunProgram({node}, [&] {
		ktest::WaitFor([&] {
			return capture.Stdout().find("MakeList:\tDone - Returning\n") != std::string::npos;
		});
		MApplication* app = KorvaneApp();
		MListWindow* list = app->GetListWindow();
		if (list == nullptr || !list->Lock())
			return;
		int before = ktest::Count(capture.Stdout(), "PollMD:\t\tPosition: ");
		held = ktest::WaitFor(
		    [&] { return ktest::Count(capture.Stdout(), "PollMD:\t\tPosition: ") > before; });
		ktest::CloseWindow(app->GetControl());
		waited = ktest::WaitFor([&] {
			return capture.Stdout().find("~MApp():\tKilling Polling thread\n") != std::string::npos;
		});
		list->Unlock();
	});
	capture.Stop();
	std::string out = capture.Stdout();

	ASSERT_TRUE(held) << out;
	ASSERT_TRUE(waited) << out;
	EXPECT_EQ(result, 0);
	size_t asked = out.find("~MApp():\tKilling Polling thread\n");
	EXPECT_EQ(
	    ktest::FindInOrder(out.substr(asked), {"HiLight:\tLocked looper - highlighting row\n",
	                                           "QuitReq'd:\tAbout to exit\n",
	                                           "~MApp:\t\tDeleted NetMD\n", "~MApp:\t\tExiting\n"}),
	    "")
	    << out;
	// No new pass began once the quit was asked for.
	EXPECT_EQ(out.find("PollMD:\t\tCurrent Track:", asked), std::string::npos) << out;
	ExpectPollerLines(out);
	EXPECT_EQ(ktest::ReadFile(fSettings), ktest::DefaultSettingsText());
}

// A quit while the listing thread still reads the disc (held inside the
// second track's title query until the quit has begun): the recorder is
// deleted only after that thread has ended.
TEST_F(Lifecycle, QuitWhileListingWaitsForTheListingThread)
{
	std::string node = fTestbed.AddRecorder(ktest::DemoDisc());
	emu::Recorder& recorder = fTestbed.RecorderAt(node);
	recorder.Hold().Set(ktest::TrackTitleQuery(1));
	ktest::WriteFile(fSettings, "");

	ktest::OutputCapture capture;
	bool held = false;
	int result = ktest::RunProgram({node}, [&] {
		held = recorder.Hold().WaitHeld();
		ktest::WaitFor([&] {
			return capture.Stdout().find("Main:\t\tRunning MApplication\n") != std::string::npos;
		});
		ktest::CloseWindow(KorvaneApp()->GetControl());
		ktest::WaitFor(
		    [&] { return capture.Stdout().find("QuitReq'd:\tEntered\n") != std::string::npos; });
		recorder.Hold().Release();
	});
	capture.Stop();
	std::string out = capture.Stdout();

	ASSERT_TRUE(held);
	EXPECT_EQ(result, 0);
	EXPECT_EQ(ktest::FindInOrder(out, {"MakeList:\tIteration: 1\n", "QuitReq'd:\tEntered\n",
	                                   "MakeList:\tDone - Returning\n", "~MApp:\t\tDeleted NetMD\n",
	                                   "~MApp:\t\tExiting\n"}),
	          "")
	    << out;
	EXPECT_EQ(ktest::FindInOrder(out, {"QuitReq'd:\tAbout to exit\n", "~MApp:\t\tEntering\n"}), "");
}

// A settings file that cannot be written at quit is told in an alert, not
// only on the console. Root may write any file, so the run drops to another
// user for the quit.
TEST_F(Lifecycle, ReadOnlySettingsAreToldAtQuit)
{
	std::string node = fTestbed.AddRecorder(ktest::DemoDisc());
	const std::string stored = ktest::SettingsText(false);
	std::string path;
	ktest::AlertSeen alert;
	std::thread answer;
	const bool root = geteuid() == 0;
	ktest::Run run =
	    ktest::RunKorvane(fTestbed, node, stored, [&](emu::Recorder&, ktest::OutputCapture&) {
		    // The file the run reads, in the folder the harness made for it.
		    path = std::string(getenv("XDG_CONFIG_HOME")) + "/Korvane.settings";
		    if (root)
			    seteuid(65534);
		    else
			    chmod(path.c_str(), 0444);
		    answer = std::thread([&] {
			    // The write has failed once the alert is up. Root again before
			    // the button lets the program end, so that the harness can
			    // read its console files whatever the machine's speed.
			    ktest::WaitFor([] { return !displaytest::AlertText("Error").empty(); });
			    if (root)
				    seteuid(0);
			    alert = ktest::AnswerAlert("Bummer");
		    });
	    });
	answer.join();

	EXPECT_EQ(run.result, 0);
	EXPECT_TRUE(alert.pressed);
	EXPECT_EQ(alert.text, "Window positions could not be saved: " + path + " is read-only");
	EXPECT_EQ(ktest::FindInOrder(run.out, {"~MApp:\t\tDeleting Settings\n",
	                                       "~Settings:\tCould not write settings.\n",
	                                       "~MApp:\t\tExiting\n"}),
	          "");
	EXPECT_EQ(ktest::ReadFile(path), stored);
}

// The offscreen display has one screen at the origin: a stored frame far
// from it would give a window nobody can reach.
TEST_F(Lifecycle, WindowsStoredOffEveryScreenOpenAtTheirDefault)
{
	std::string node = fTestbed.AddRecorder(ktest::DemoDisc());
	const std::string stored = "Control Left: -5000\nControl Right: -4735\nControl Top: 5000\n"
	                           "Control Bottom: 5088\nSaveWindow: false\nOpen Tracklist: false\n";
	BRect frame;
	std::string path;
	ktest::Run run =
	    ktest::RunKorvane(fTestbed, node, stored, [&](emu::Recorder&, ktest::OutputCapture&) {
		    path = std::string(getenv("XDG_CONFIG_HOME")) + "/Korvane.settings";
		    MWindow* window = KorvaneApp()->GetControl();
		    if (window != nullptr && window->Lock()) {
			    frame = window->Frame();
			    window->Unlock();
		    }
	    });
	EXPECT_EQ(run.result, 0);
	EXPECT_EQ(frame, BRect(30, 30, 295, 118));
	// Not written back as it was, though window positions are not saved.
	const std::string defaults = "Control Left: 30.00\nControl Right: 295.00\nControl Top: 30.00\n"
	                             "Control Bottom: 118.00\n";
	EXPECT_EQ(ktest::ReadFile(path).substr(0, defaults.size()), defaults);
}

} // namespace
