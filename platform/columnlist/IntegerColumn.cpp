/*
 * Compares and prints integer cells, casting each field to BIntegerField first so that a missing
 * field or one of another kind counts as empty.
 */
#include "IntegerColumn.h"

#include "IntegerField.h"

#include <string>

BIntegerColumn::BIntegerColumn(const char* title, float width, float minWidth, float maxWidth,
                               alignment align)
    : BTitledColumn(title, width, minWidth, maxWidth, align)
{
}

BIntegerColumn::~BIntegerColumn() {}

int BIntegerColumn::CompareFields(BField* field1, BField* field2)
{
	auto* a = dynamic_cast<BIntegerField*>(field1);
	auto* b = dynamic_cast<BIntegerField*>(field2);
	// An absent field sorts before a number: null against 5 gives 0 - 1 = -1, and two absent
	// fields tie.
	if (a == nullptr || b == nullptr)
		return (a != nullptr) - (b != nullptr);
	// Comparing instead of subtracting avoids int32 overflow: 2000000000 against -2000000000 gives
	// 1 - 0 = 1.
	return (a->Value() > b->Value()) - (a->Value() < b->Value());
}

bool BIntegerColumn::AcceptsField(const BField* field) const
{
	return dynamic_cast<const BIntegerField*>(field) != nullptr;
}

std::string BIntegerColumn::FieldText(const BField* field) const
{
	auto* number = dynamic_cast<const BIntegerField*>(field);
	return number != nullptr ? std::to_string(number->Value()) : std::string();
}
