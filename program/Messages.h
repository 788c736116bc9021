#ifndef KORVANE_MESSAGES_H
#define KORVANE_MESSAGES_H

#include <TypeConstants.h>

// The message codes the program's objects exchange. A code is four
// characters, the first in the most significant byte ('ctch' is 0x63746368).
enum : uint32 {
	// Transport button to main window. "change" string: "prev", "rew",
	// "stop", "pause", "play", "ffor" or "next".
	M_CONTROL = FourCharCode("ctch"),
	// Preference menu items to main window; no fields.
	M_PREF_OPEN_LIST = FourCharCode("cntl"),
	M_PREF_SAVE_WINDOWS = FourCharCode("cnsw"),
	// "Disc Listing" to main window; no fields.
	M_LIST_OPEN = FourCharCode("lsop"),
	// To the application: "title" string, "isTrack" bool, and "track" int16
	// (counted from 1) only when "isTrack" is true. From "Disc Name" to the
	// main window it carries no fields.
	M_UPDATE_OPEN = FourCharCode("upop"),
	// Edit window to application on Enter: "track" int16 (-1 for the disc),
	// "title" string, "isTrack" bool, and "editor" int32, the window to
	// answer (see MUpdateWindow::Answer).
	M_UPDATE_DONE = FourCharCode("updn"),
	// Application to the edit window, answering its M_UPDATE_DONE: without
	// fields the title was written and the window closes; "refusal" string
	// says why nothing was written, and the window stays open to show it.
	M_UPDATE_ANSWER = FourCharCode("upan"),
	// Edit window to application when closed other than by Enter; no fields.
	M_UPDATE_CLOSED = FourCharCode("upcl"),
	// Listing window to application when it closes; no fields.
	M_LIST_CLOSED = FourCharCode("lscl"),
	// Main window to application for "prev" and "next": "track" int16.
	M_LIST_HIGHLIGHT = FourCharCode("lshi"),
	// Listing thread to listing window: "track" int16, "name" string,
	// "time" string.
	M_LIST_ADD = FourCharCode("lsad"),
	// The listing's invocation message (double-click or Enter on a row).
	M_LIST_INVOKE = FourCharCode("lsin"),
};

#endif
