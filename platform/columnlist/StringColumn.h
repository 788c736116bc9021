#ifndef KORVANE_PLATFORM_STRING_COLUMN_H
#define KORVANE_PLATFORM_STRING_COLUMN_H

#include <TitledColumn.h>

// Shows BStringFields, sorted without regard to case; a text too wide is cut
// as truncate says.
class BStringColumn : public BTitledColumn
{
public:
	BStringColumn(const char* title, float width, float minWidth, float maxWidth, uint32 truncate,
	              alignment align = B_ALIGN_LEFT);
	virtual ~BStringColumn();

	int CompareFields(BField* field1, BField* field2) override;
	bool AcceptsField(const BField* field) const override;
	std::string FieldText(const BField* field) const override;
	int32 Truncation() const override { return static_cast<int32>(fTruncate); }

private:
	uint32 fTruncate;
};

#endif
