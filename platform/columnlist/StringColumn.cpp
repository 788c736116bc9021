/*
 * Compares and prints text cells, treating a field that is not a BStringField as missing.
 */
#include "StringColumn.h"

#include "StringField.h"

#include <strings.h>

BStringColumn::BStringColumn(const char* title, float width, float minWidth, float maxWidth,
                             uint32 truncate, alignment align)
    : BTitledColumn(title, width, minWidth, maxWidth, align), fTruncate(truncate)
{
}

BStringColumn::~BStringColumn() {}

int BStringColumn::CompareFields(BField* field1, BField* field2)
{
	auto* a = dynamic_cast<BStringField*>(field1);
	auto* b = dynamic_cast<BStringField*>(field2);
	// A missing field sorts before a text: null against "abc" gives 0 - 1 = -1.
	if (a == nullptr || b == nullptr)
		return (a != nullptr) - (b != nullptr);
	// Texts that differ only in case give 0, so "Abc" and "abc" tie and their order is left to the
	// caller.
	return strcasecmp(a->String(), b->String());
}

bool BStringColumn::AcceptsField(const BField* field) const
{
	return dynamic_cast<const BStringField*>(field) != nullptr;
}

std::string BStringColumn::FieldText(const BField* field) const
{
	auto* text = dynamic_cast<const BStringField*>(field);
	return text != nullptr ? std::string(text->String()) : std::string();
}
