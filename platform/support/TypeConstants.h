#ifndef KORVANE_PLATFORM_TYPE_CONSTANTS_H
#define KORVANE_PLATFORM_TYPE_CONSTANTS_H

#include "SupportDefs.h"

// A four-character code, first character in the most significant byte.
// Spelt through a function because multi-character literals are
// implementation-defined.
constexpr uint32 FourCharCode(const char (&code)[5])
{
	return (static_cast<uint32>(static_cast<uint8>(code[0])) << 24) |
	       (static_cast<uint32>(static_cast<uint8>(code[1])) << 16) |
	       (static_cast<uint32>(static_cast<uint8>(code[2])) << 8) |
	       static_cast<uint32>(static_cast<uint8>(code[3]));
}

typedef uint32 type_code;

// The types of message fields.
enum : type_code {
	B_BOOL_TYPE = FourCharCode("BOOL"),
	B_FLOAT_TYPE = FourCharCode("FLOT"),
	B_INT16_TYPE = FourCharCode("SHRT"),
	B_INT32_TYPE = FourCharCode("LONG"),
	B_INT64_TYPE = FourCharCode("LLNG"),
	B_STRING_TYPE = FourCharCode("CSTR"),
};

#endif
