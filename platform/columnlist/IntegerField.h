/*
 * A cell holding one int32, fixed at construction, so a new number needs a new field in the row.
 */
#ifndef KORVANE_PLATFORM_INTEGER_FIELD_H
#define KORVANE_PLATFORM_INTEGER_FIELD_H

#include <Field.h>
#include <SupportDefs.h>

class BIntegerField : public BField
{
public:
	explicit BIntegerField(int32 number);
	virtual ~BIntegerField();

	int32 Value() const { return fValue; }

private:
	int32 fValue;
};

#endif
