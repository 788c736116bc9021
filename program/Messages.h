#ifndef KORVANE_MESSAGES_H
#define KORVANE_MESSAGES_H

#include <SupportDefs.h>

// The message codes the program's objects exchange. A code is four
// characters, the first in the most significant byte ('ctch' is 0x63746368);
// spelt through a function because multi-character literals are
// implementation-defined.
constexpr uint32 MessageCode(const char (&code)[5])
{
	return (static_cast<uint32>(static_cast<uint8>(code[0])) << 24) |
	       (static_cast<uint32>(static_cast<uint8>(code[1])) << 16) |
	       (static_cast<uint32>(static_cast<uint8>(code[2])) << 8) |
	       static_cast<uint32>(static_cast<uint8>(code[3]));
}

enum : uint32 {
	// Transport button to main window. "change" string: "prev", "rew",
	// "stop", "pause", "play", "ffor" or "next".
	M_CONTROL = MessageCode("ctch"),
	// Preference menu items to main window; no fields.
	M_PREF_OPEN_LIST = MessageCode("cntl"),
	M_PREF_SAVE_WINDOWS = MessageCode("cnsw"),
	// "Disc Listing" to main window; no fields.
	M_LIST_OPEN = MessageCode("lsop"),
	// To the application: "title" string, "isTrack" bool, and "track" int16
	// (counted from 1) only when "isTrack" is true. From "Disc Name" to the
	// main window it carries no fields.
	M_UPDATE_OPEN = MessageCode("upop"),
	// Edit window to application on Enter: "track" int16 (-1 for the disc),
	// "title" string, "isTrack" bool.
	M_UPDATE_DONE = MessageCode("updn"),
	// Edit window to application when closed other than by Enter; no fields.
	M_UPDATE_CLOSED = MessageCode("upcl"),
	// Listing window to application when it closes; no fields.
	M_LIST_CLOSED = MessageCode("lscl"),
	// Main window to application for "prev" and "next": "track" int16.
	M_LIST_HIGHLIGHT = MessageCode("lshi"),
	// Listing thread to listing window: "track" int16, "name" string,
	// "time" string.
	M_LIST_ADD = MessageCode("lsad"),
	// The listing's invocation message (double-click or Enter on a row).
	M_LIST_INVOKE = MessageCode("lsin"),
};

#endif
