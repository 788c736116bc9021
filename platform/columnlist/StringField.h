#ifndef KORVANE_PLATFORM_STRING_FIELD_H
#define KORVANE_PLATFORM_STRING_FIELD_H

#include <Field.h>

#include <string>

class BStringField : public BField
{
public:
	// Copies string; null is the empty text.
	explicit BStringField(const char* string);
	virtual ~BStringField();

	// Copies string. The list shows the new text after its Refresh or
	// UpdateRow.
	void SetString(const char* string);
	const char* String() const { return fString.c_str(); }

private:
	std::string fString;
};

#endif
