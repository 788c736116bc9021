#ifndef KORVANE_PLATFORM_GRAPHICS_DEFS_H
#define KORVANE_PLATFORM_GRAPHICS_DEFS_H

#include <SupportDefs.h>

struct rgb_color {
	uint8 red;
	uint8 green;
	uint8 blue;
	uint8 alpha;

	bool operator==(const rgb_color& other) const = default;
};

#endif
