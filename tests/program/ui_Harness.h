#ifndef KORVANE_TESTS_UI_HARNESS_H
#define KORVANE_TESTS_UI_HARNESS_H

// Shared pieces of the window tests: a run of the whole program against an
// emulated recorder with a driver thread that works the real widgets, and
// the extraction of one component's console lines from a trace that other
// threads write into at the same time.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <DisplayTest.h>
#include <Testbed.h>

#include "MApplication.h"
#include "MWindow.h"
#include "ProgramTest.h"

namespace uitest
{

constexpr int kTimeoutMs = 30000;
const char* const kListTitle = "Korvane: Track Listing";
const char* const kStatus = "StatusView_Internal";

struct Track {
	const char* title;
	int minutes, seconds, frames;
};

inline emu::EmuDisc MakeDisc(const std::string& rawTitle, std::initializer_list<Track> tracks)
{
	emu::EmuDisc disc;
	disc.rawTitle = rawTitle;
	for (const Track& t : tracks) {
		emu::EmuTrack track;
		track.title = t.title;
		track.minutes = t.minutes;
		track.seconds = t.seconds;
		track.frames = t.frames;
		disc.tracks.push_back(track);
	}
	return disc;
}

// Default frames, with or without the listing window at start.
inline std::string SettingsText(bool listingAtStart)
{
	std::string text = ktest::DefaultSettingsText();
	if (!listingAtStart)
		text.replace(text.find("Open Tracklist: true"), 20, "Open Tracklist: false");
	return text;
}

struct Run {
	int result = -1;
	std::string out;
	std::string err;
};

// Starts Korvane on a recorder holding disc and runs driver on its own
// thread while the program runs; afterwards closes the main window, which
// ends the program. The driver must not assert (the console is captured):
// it records what it saw, and the test checks that after the run.
inline Run RunKorvane(const emu::EmuDisc& disc, bool listingAtStart,
                      const std::function<void(emu::Recorder&, ktest::OutputCapture&)>& driver,
                      const std::function<void(emu::Recorder&)>& beforeStart = {})
{
	emu::Testbed testbed;
	const std::string node = testbed.AddRecorder(disc);
	emu::Recorder& recorder = testbed.RecorderAt(node);
	if (beforeStart)
		beforeStart(recorder);
	ktest::WriteFile(ktest::PrivateSettingsPath(), SettingsText(listingAtStart));

	Run run;
	ktest::OutputCapture capture;
	run.result = ktest::RunProgram({node}, [&] {
		// The application's members are only valid once its constructor is
		// done, which the entry point announces.
		ktest::WaitFor([&] {
			return capture.Stdout().find("Main:\t\tRunning MApplication\n") != std::string::npos;
		});
		driver(recorder, capture);
		// A driver that gave up early still ends the program.
		if (!ktest::CloseWindow(KorvaneApp()->GetControl()))
			be_app->PostMessage(B_QUIT_REQUESTED);
	});
	capture.Stop();
	run.out = capture.Stdout();
	run.err = capture.Stderr();
	return run;
}

// Every line of text that begins with one of the tags, in the order they
// were written. A tag is found anywhere, because another thread's partial
// line may stand in front of it.
inline std::vector<std::string> Lines(const std::string& text,
                                      std::initializer_list<const char*> tags)
{
	std::vector<std::string> lines;
	size_t at = 0;
	while (true) {
		size_t best = std::string::npos;
		for (const char* tag : tags) {
			size_t found = text.find(tag, at);
			if (found < best)
				best = found;
		}
		if (best == std::string::npos)
			break;
		size_t end = text.find('\n', best);
		end = end == std::string::npos ? text.size() : end + 1;
		lines.push_back(text.substr(best, end - best));
		at = end;
	}
	return lines;
}

inline std::string MainTitle()
{
	MWindow* window = KorvaneApp()->GetControl();
	std::string title;
	if (window != nullptr && window->Lock()) {
		title = window->Title();
		window->Unlock();
	}
	return title;
}

inline std::string Status()
{
	return displaytest::ViewText(MainTitle(), kStatus);
}

inline bool WaitForStatus(const std::string& text)
{
	return displaytest::WaitForViewText(MainTitle(), kStatus, text, kTimeoutMs);
}

inline std::vector<std::vector<std::string>> Cells()
{
	return displaytest::ListCells(kListTitle, "Listing");
}

inline bool WaitForRows(size_t count)
{
	return displaytest::WaitFor([&] { return Cells().size() == count; }, kTimeoutMs);
}

// What the text field of an edit window shows: the focused view is its
// text view.
inline std::string FieldText(const std::string& title)
{
	return displaytest::ViewText(title, displaytest::FocusedView(title));
}

} // namespace uitest

#endif
