#ifndef KORVANE_PLATFORM_SCREEN_DISPLAY_H
#define KORVANE_PLATFORM_SCREEN_DISPLAY_H

#include <Rect.h>

#include <vector>

// The display side of BScreen.
namespace display
{

// The frames of the screens in screen coordinates, the primary screen
// first; waits for the display. Empty when the display does not run.
std::vector<BRect> ScreenFrames();

} // namespace display

#endif
