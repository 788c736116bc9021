/*
 * Null is replaced before it reaches std::string, which may not be given a null pointer.
 */
#include "StringField.h"

BStringField::BStringField(const char* string) : fString(string != nullptr ? string : "") {}

BStringField::~BStringField() {}

void BStringField::SetString(const char* string)
{
	fString = string != nullptr ? string : "";
}
