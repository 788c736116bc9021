#ifndef KORVANE_PLATFORM_APP_DEFS_H
#define KORVANE_PLATFORM_APP_DEFS_H

#include "SupportDefs.h"
#include "TypeConstants.h"

// Message codes the platform itself sends or understands.
enum : uint32 {
	// Asks a looper to quit: the looper calls QuitRequested() in its own
	// thread and quits when it answers true.
	B_QUIT_REQUESTED = FourCharCode("_QRQ"),
	// A key typed into a view: "bytes" string (the character, UTF-8),
	// "modifiers" int32, "key" int32 (the host key code), "raw_char" int32.
	B_KEY_DOWN = FourCharCode("_KYD"),
	// Delivered to a running single launch application when the same
	// application is started again; the application then brings its main
	// window (its oldest open window) to the front.
	B_SILENT_RELAUNCH = FourCharCode("_SRL"),
	// Posted by the application to a window it wants at the front; the
	// window restores itself when minimised and activates itself.
	B_ACTIVATE_REQUESTED = FourCharCode("_ACR"),
	// Files dropped on a view, delivered to its MessageReceived (and, when
	// it takes no drops, to its parent's, up to the window's): "refs"
	// string, repeated, each file's absolute path.
	B_SIMPLE_DATA = FourCharCode("_SDT"),
	// Files chosen in a file panel: "refs" as with B_SIMPLE_DATA.
	B_REFS_RECEIVED = FourCharCode("_RRC"),
	// A panel closed without a choice: "old_what" int32, the code of the
	// message it would have sent.
	B_CANCEL = FourCharCode("_CNC"),
};

// Modifier bits of "modifiers".
enum : uint32 {
	B_SHIFT_KEY = 0x00000001,
	B_COMMAND_KEY = 0x00000002,
	B_CONTROL_KEY = 0x00000004,
	B_OPTION_KEY = 0x00000040,
};

// How many messages a looper's queue holds before senders wait.
constexpr int32 B_LOOPER_PORT_DEFAULT_CAPACITY = 200;

#endif
