#ifndef KORVANE_PLATFORM_FONT_DISPLAY_H
#define KORVANE_PLATFORM_FONT_DISPLAY_H

#include <Font.h>

#include <string>

// The display side of BFont: metrics from the display's fonts.
namespace display
{

// The width of text in font, in pixels; waits for the display. -1 when the
// display does not run.
float StringWidth(const BFont& font, const std::string& text);

} // namespace display

#endif
