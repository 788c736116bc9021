#ifndef KORVANE_PLATFORM_DISPLAY_MESSAGES_H
#define KORVANE_PLATFORM_DISPLAY_MESSAGES_H

#include <TypeConstants.h>

// What the display posts to a view when the user works its widget. The
// window hands these to the view's HandleDisplayInput, never to the
// program's MessageReceived.
enum : uint32 {
	// A button clicked, a menu item chosen ("item" int64, its token), a list
	// row double-clicked or Enter in a list ("row" int64, the id of the row
	// double-clicked or shown selected; none when no row is).
	kMsgDisplayInvoked = FourCharCode("kDiv"),
	// The user changed a selection: list rows ("row" int64, repeated;
	// "serial" int64, the widget's count of them) or text ("start", "end"
	// int32, byte offsets).
	kMsgDisplaySelection = FourCharCode("kDsl"),
	// A column title clicked ("column" int32).
	kMsgDisplayHeaderClicked = FourCharCode("kDhc"),
	// A column resized by the user ("column" int32, "width" float).
	kMsgDisplayColumnResized = FourCharCode("kDcr"),
	// The widget took or lost the keyboard focus ("focus" bool).
	kMsgDisplayFocus = FourCharCode("kDfc"),
	// A right click asking for a context menu ("x", "y" float, where in the
	// view; for a list "row" int64, the id of the row clicked).
	kMsgDisplayContextMenu = FourCharCode("kDcm"),
	// List rows dragged within their list and dropped ("row" int64,
	// repeated, the ids of the rows dragged; "to" int32, the position
	// before which they were dropped).
	kMsgDisplayRowsDropped = FourCharCode("kDrd"),
	// Files dropped on a window, posted to the window ("view" int64, the
	// token of the view they were dropped on, the window's own for none;
	// "refs" string, repeated, the files' paths).
	kMsgDisplayFilesDropped = FourCharCode("kDfd"),
};

inline bool IsDisplayInput(uint32 what)
{
	return what == kMsgDisplayInvoked || what == kMsgDisplaySelection ||
	       what == kMsgDisplayHeaderClicked || what == kMsgDisplayColumnResized ||
	       what == kMsgDisplayFocus || what == kMsgDisplayContextMenu ||
	       what == kMsgDisplayRowsDropped;
}

#endif
