/*
 * Keeps a row's owned fields in a vector indexed by logical field index, with null for slots never
 * filled.
 */
#include "Row.h"

#include "Display.h"
#include "Field.h"

BRow::BRow(float height) : fHeight(height), fId(display::NewToken()) {}

BRow::~BRow()
{
	for (BField* field : fFields)
		delete field;
}

void BRow::SetField(BField* field, int32 logicalFieldIndex)
{
	if (logicalFieldIndex < 0)
		return;
	size_t index = static_cast<size_t>(logicalFieldIndex);
	// Setting index 3 on an empty row makes four slots, the first three null.
	if (index >= fFields.size())
		fFields.resize(index + 1, nullptr);
	// Setting the same field again must not delete it, or the slot would dangle.
	if (fFields[index] != field)
		delete fFields[index];
	fFields[index] = field;
}

BField* BRow::GetField(int32 logicalFieldIndex) const
{
	if (logicalFieldIndex < 0 || static_cast<size_t>(logicalFieldIndex) >= fFields.size())
		return nullptr;
	return fFields[static_cast<size_t>(logicalFieldIndex)];
}
