/*
 * Moves a rectangle in place, keeping its size, and returns it for chaining.
 */
#include "Rect.h"

#include <cstdio>

BRect& BRect::OffsetTo(float x, float y)
{
	// The far edges need the old left and top, so they move first: left 10, right 30 and x 15 give
	// right 35.
	right += x - left;
	bottom += y - top;
	left = x;
	top = y;
	return *this;
}

BRect& BRect::OffsetBy(float dx, float dy)
{
	left += dx;
	right += dx;
	top += dy;
	bottom += dy;
	return *this;
}
