#ifndef KORVANE_PLATFORM_SYSTEM_FONTS_H
#define KORVANE_PLATFORM_SYSTEM_FONTS_H

namespace platform
{

// Sets be_plain_font and its kin from the display's default font. The
// display calls it as it starts, before any window exists.
void SetSystemFonts(const char* family, float size);

} // namespace platform

#endif
