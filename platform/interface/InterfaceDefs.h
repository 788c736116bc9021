#ifndef KORVANE_PLATFORM_INTERFACE_DEFS_H
#define KORVANE_PLATFORM_INTERFACE_DEFS_H

#include <AppDefs.h>
#include <SupportDefs.h>

// Resizing modes. Each edge of a view follows one edge of its parent: the
// horizontal part says where the left and right edges go when the parent's
// width changes, the vertical part does the same for top and bottom.
namespace interface_detail
{
enum : uint32 { kEdgeStart = 1, kEdgeEnd = 2, kEdgeCenter = 3 };
constexpr uint32 Rule(uint32 left, uint32 top, uint32 right, uint32 bottom)
{
	return (left << 12) | (top << 8) | (right << 4) | bottom;
}
} // namespace interface_detail

enum : uint32 {
	B_FOLLOW_NONE = 0,
	B_FOLLOW_LEFT = interface_detail::Rule(1, 0, 1, 0),
	B_FOLLOW_RIGHT = interface_detail::Rule(2, 0, 2, 0),
	B_FOLLOW_LEFT_RIGHT = interface_detail::Rule(1, 0, 2, 0),
	B_FOLLOW_H_CENTER = interface_detail::Rule(3, 0, 3, 0),
	B_FOLLOW_TOP = interface_detail::Rule(0, 1, 0, 1),
	B_FOLLOW_BOTTOM = interface_detail::Rule(0, 2, 0, 2),
	B_FOLLOW_TOP_BOTTOM = interface_detail::Rule(0, 1, 0, 2),
	B_FOLLOW_V_CENTER = interface_detail::Rule(0, 3, 0, 3),
	B_FOLLOW_ALL_SIDES = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM,
	B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,
};

// View flags.
enum : uint32 {
	B_WILL_DRAW = 1u << 29,
	B_PULSE_NEEDED = 1u << 28,
	B_NAVIGABLE_JUMP = 1u << 27,
	B_FRAME_EVENTS = 1u << 26,
	B_NAVIGABLE = 1u << 25,
	B_FULL_UPDATE_ON_RESIZE = 1u << 23,
};

enum window_type : uint32 {
	B_UNTYPED_WINDOW = 0,
	B_TITLED_WINDOW = 1,
	B_MODAL_WINDOW = 3,
	B_DOCUMENT_WINDOW = 11,
	B_BORDERED_WINDOW = 20,
	B_FLOATING_WINDOW = 21,
};

// Window flags.
enum : uint32 {
	B_NOT_MOVABLE = 0x00000001,
	B_NOT_RESIZABLE = 0x00000002,
	B_NOT_CLOSABLE = 0x00000020,
	B_NOT_ZOOMABLE = 0x00000040,
	B_NOT_MINIMIZABLE = 0x00004000,
	B_QUIT_ON_WINDOW_CLOSE = 0x00100000,
};

enum : uint32 { B_CURRENT_WORKSPACE = 0, B_ALL_WORKSPACES = 0xffffffff };

enum border_style { B_PLAIN_BORDER, B_FANCY_BORDER, B_NO_BORDER };

enum alignment { B_ALIGN_LEFT, B_ALIGN_RIGHT, B_ALIGN_CENTER };

// How a text too wide for its place is cut.
enum : uint32 {
	B_TRUNCATE_END = 0,
	B_TRUNCATE_BEGINNING = 1,
	B_TRUNCATE_MIDDLE = 2,
	B_TRUNCATE_SMART = 3,
};

enum menu_layout { B_ITEMS_IN_ROW = 0, B_ITEMS_IN_COLUMN, B_ITEMS_IN_MATRIX };

enum list_view_type { B_SINGLE_SELECTION_LIST, B_MULTIPLE_SELECTION_LIST };

// Key codes as they arrive in "bytes" of B_KEY_DOWN.
enum : uint8 {
	B_BACKSPACE = 0x08,
	B_RETURN = 0x0a,
	B_ENTER = 0x0a,
	B_SPACE = 0x20,
	B_TAB = 0x09,
	B_ESCAPE = 0x1b,
	B_LEFT_ARROW = 0x1c,
	B_RIGHT_ARROW = 0x1d,
	B_UP_ARROW = 0x1e,
	B_DOWN_ARROW = 0x1f,
	B_INSERT = 0x05,
	B_DELETE = 0x7f,
	B_HOME = 0x01,
	B_END = 0x04,
	B_PAGE_UP = 0x0b,
	B_PAGE_DOWN = 0x0c,
	B_FUNCTION_KEY = 0x10,
};

// The modifier bits of "modifiers" come with the app kit (AppDefs.h). On
// Linux B_COMMAND_KEY is the Ctrl key, the key desktop users reach for
// shortcuts; Alt is B_OPTION_KEY and the Super key B_CONTROL_KEY.

// Messages the window system sends to a window.
enum : uint32 {
	B_WINDOW_MOVED = FourCharCode("_WMV"),
	B_WINDOW_RESIZED = FourCharCode("_WRS"),
	B_WINDOW_ACTIVATED = FourCharCode("_ACT"),
	B_MINIMIZE = FourCharCode("_WMN"),
};

#endif
