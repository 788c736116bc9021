#ifndef KORVANE_COLORS_H
#define KORVANE_COLORS_H

#include <GraphicsDefs.h>

// The program's palette: the grey the views start with, the panel grey
// they take once in a window, and black for text.
inline constexpr rgb_color kInitialGrey = {216, 216, 216, 0};
inline constexpr rgb_color kPanelGrey = {222, 219, 222, 0};
inline constexpr rgb_color kOpaquePanelGrey = {222, 219, 222, 255};
inline constexpr rgb_color kOpaqueBlack = {0, 0, 0, 255};
inline constexpr rgb_color kClearBlack = {0, 0, 0, 0};

#endif
