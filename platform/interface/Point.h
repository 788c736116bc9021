/*
 * Holds a pair of float coordinates as a plain value; adding and subtracting return new points.
 */
#ifndef KORVANE_PLATFORM_POINT_H
#define KORVANE_PLATFORM_POINT_H

class BPoint
{
public:
	float x = 0;
	float y = 0;

	constexpr BPoint() = default;
	constexpr BPoint(float px, float py) : x(px), y(py) {}

	void Set(float px, float py)
	{
		x = px;
		y = py;
	}
	/* Compares exactly, without tolerance, so rounding can make nearly equal points differ. */
	bool operator==(const BPoint& other) const = default;
	BPoint operator+(const BPoint& other) const { return BPoint(x + other.x, y + other.y); }
	BPoint operator-(const BPoint& other) const { return BPoint(x - other.x, y - other.y); }
};

#endif
