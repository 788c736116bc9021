#ifndef KORVANE_TESTS_SUPPORT_PROGRAM_FIXTURE_H
#define KORVANE_TESTS_SUPPORT_PROGRAM_FIXTURE_H

// Helpers for the program's tests: console capture, a private settings
// folder, waiting on conditions, running the program in this process against
// an emulated recorder, and reading what its windows show.

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <Disc.h>
#include <Testbed.h>

#include "OutputCapture.h"
#include "TempDir.h"
#include "Wait.h"

class BWindow;

namespace ktest
{

// Points HOME and XDG_CONFIG_HOME at a fresh folder (under TMPDIR) and
// returns the host path of the settings file there, which does not exist yet.
std::string PrivateSettingsPath();

// The ten lines a settings file holds when every value is the default.
std::string DefaultSettingsText();

// The emulator's demo disc.
emu::EmuDisc DemoDisc();

// Counts the occurrences of needle in text.
int Count(const std::string& text, const std::string& needle);

// Counts the whole lines in text: occurrences that do not merely end a
// longer tag ("Settings:\tExiting\n" is not counted inside
// "~Settings:\tExiting\n" or "ParseSettings:\tExiting\n").
int CountLines(const std::string& text, const std::string& line);

// Where the lines appear in text, in order: each is searched as a whole
// (with its newline, as CountLines counts it) after the previous one, so lines of other threads may
// stand between them, even inside one physical line. Empty when all are
// found in order; otherwise a description of the first one missing.
std::string FindInOrder(const std::string& text, const std::vector<std::string>& lines);

// Runs the program's entry point in this process with the given arguments
// (argv[0] is "Korvane"), while driver runs on a thread of its own; returns
// the entry point's result once both have finished. The driver answers
// alerts, closes windows and so on.
int RunProgram(const std::vector<std::string>& arguments, const std::function<void()>& driver);

// An alert as the user saw it, and whether its button could be pressed.
struct AlertSeen {
	std::string title;
	std::string text;
	bool pressed = false;
};

// Waits for an alert titled "Error", reads it and presses the button.
AlertSeen AnswerAlert(const std::string& button);

// Presses the close box of the window (found by its current title).
bool CloseWindow(BWindow* window);

const char* const kListTitle = "Korvane: Track Listing";
const char* const kStatus = "StatusView_Internal";

struct TrackSpec {
	const char* title;
	int minutes, seconds, frames;
};

emu::EmuDisc MakeDisc(const std::string& rawTitle, std::initializer_list<TrackSpec> tracks);

// Default frames, with or without the listing window at start.
std::string SettingsText(bool listingAtStart);

struct Run {
	int result = -1;
	std::string out;
	std::string err;
};

using Driver = std::function<void(emu::Recorder&, OutputCapture&)>;

// Starts Korvane on the recorder at node with the settings text and runs
// driver on its own thread once the application is built; afterwards closes
// the main window, which ends the program. The driver must not assert (the
// console is captured): it records what it saw, and the test checks that
// after the run.
Run RunKorvane(emu::Testbed& testbed, const std::string& node, const std::string& settingsText,
               const Driver& driver);

// The same on a fresh recorder holding disc; beforeStart may set it up.
Run RunKorvane(const emu::EmuDisc& disc, bool listingAtStart, const Driver& driver,
               const std::function<void(emu::Recorder&)>& beforeStart = {});

// Every line of text that begins with one of the tags, in the order they
// were written. A tag is found anywhere, because another thread's partial
// line may stand in front of it.
std::vector<std::string> Lines(const std::string& text, std::initializer_list<const char*> tags);

// The first bytes of the commands a test holds the program at (see
// emu::CommandHold): the title and the length query of the track at index,
// and the position query (the poller's current track and position).
std::vector<uint8_t> TrackTitleQuery(int index);
std::vector<uint8_t> TrackLengthQuery(int index);
std::vector<uint8_t> PositionQuery();

// The main window's title, read under its lock.
std::string MainTitle();

// The main window's status line as shown.
std::string Status();
bool WaitForStatus(const std::string& text);

// The listing's cells as shown, row by row.
std::vector<std::vector<std::string>> Cells();
bool WaitForRows(size_t count);

// What the text field of an edit window shows: the focused view is its
// text view.
std::string FieldText(const std::string& title);

} // namespace ktest

#endif
