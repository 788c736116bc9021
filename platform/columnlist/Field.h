#ifndef KORVANE_PLATFORM_FIELD_H
#define KORVANE_PLATFORM_FIELD_H

// One cell of a row. Rows own their fields.
class BField
{
public:
	BField();
	virtual ~BField();

	BField(const BField&) = delete;
	BField& operator=(const BField&) = delete;
};

#endif
