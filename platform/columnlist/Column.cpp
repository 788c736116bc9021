/*
 * Supplies the neutral defaults a subclass overrides: empty texts, any field accepted, and all
 * fields equal, so sorting by such a column keeps the row order.
 */
#include "Column.h"

#include "ColumnListView.h"

#include <String.h>

BColumn::BColumn(float width, float minWidth, float maxWidth, alignment align)
    : fWidth(width), fMinWidth(minWidth), fMaxWidth(maxWidth), fAlignment(align)
{
}

BColumn::~BColumn() {}

void BColumn::GetColumnName(BString* into) const
{
	if (into != nullptr)
		into->SetTo("");
}

int BColumn::CompareFields(BField*, BField*)
{
	return 0;
}

bool BColumn::AcceptsField(const BField*) const
{
	return true;
}

std::string BColumn::FieldText(const BField*) const
{
	return std::string();
}
