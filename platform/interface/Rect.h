/*
 * Stores a rectangle as four edges that are taken as given, neither sorted nor checked, so callers
 * ask IsValid where it matters. Moves change the object itself and return it.
 */
#ifndef KORVANE_PLATFORM_RECT_H
#define KORVANE_PLATFORM_RECT_H

#include <Point.h>

// A rectangle in view coordinates. Both edges are inclusive, so a rectangle
// from 0 to 99 covers 100 pixels; Width() is right - left.
class BRect
{
public:
	float left = 0;
	float top = 0;
	// Right and bottom start below left and top, so a default rectangle is invalid, with a width
	// and height of -1.
	float right = -1;
	float bottom = -1;

	constexpr BRect() = default;
	constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
	constexpr BRect(BPoint leftTop, BPoint rightBottom)
	    : left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y)
	{
	}

	void Set(float l, float t, float r, float b)
	{
		left = l;
		top = t;
		right = r;
		bottom = b;
	}

	// With inclusive edges this is one less than the pixels covered: a single column has width 0.
	float Width() const { return right - left; }
	float Height() const { return bottom - top; }
	// Equal edges are valid, as they still cover one pixel.
	bool IsValid() const { return left <= right && top <= bottom; }

	BPoint LeftTop() const { return BPoint(left, top); }

	BRect& OffsetTo(float x, float y);
	BRect& OffsetTo(BPoint point) { return OffsetTo(point.x, point.y); }
	BRect& OffsetBy(float dx, float dy);
	BRect& OffsetBy(BPoint delta) { return OffsetBy(delta.x, delta.y); }

	bool operator==(const BRect& other) const = default;
};

#endif
