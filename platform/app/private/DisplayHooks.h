#ifndef KORVANE_PLATFORM_DISPLAY_HOOKS_H
#define KORVANE_PLATFORM_DISPLAY_HOOKS_H

// How BApplication starts and stops the display without depending on it:
// the GUI library registers its display here when it is loaded. Without one
// an application runs with no display (the core kits' tests do).
namespace platform
{

struct DisplayHooks {
	// Called by the BApplication constructor; returns once the display runs.
	void (*start)() = nullptr;
	// Called once the BApplication is gone.
	void (*stop)() = nullptr;
};

void SetDisplayHooks(const DisplayHooks& hooks);

} // namespace platform

#endif
