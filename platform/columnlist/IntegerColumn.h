/*
 * A titled column that ties the comparing, accepting and printing of cells to one field kind;
 * fields of another kind compare as missing and print as empty text.
 */
#ifndef KORVANE_PLATFORM_INTEGER_COLUMN_H
#define KORVANE_PLATFORM_INTEGER_COLUMN_H

#include <TitledColumn.h>

// Shows BIntegerFields in decimal, sorted by value; never truncated.
class BIntegerColumn : public BTitledColumn
{
public:
	BIntegerColumn(const char* title, float width, float minWidth, float maxWidth,
	               alignment align = B_ALIGN_LEFT);
	virtual ~BIntegerColumn();

	int CompareFields(BField* field1, BField* field2) override;
	bool AcceptsField(const BField* field) const override;
	std::string FieldText(const BField* field) const override;
};

#endif
