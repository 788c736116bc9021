#ifndef KORVANE_RAW_TITLE_H
#define KORVANE_RAW_TITLE_H

#include <string>
#include <vector>

#include "SupportDefs.h"

// How a raw disc title reads: where its records begin and end, its numbers,
// and whether its first record is the disc record.
namespace RawTitle
{

// Records are cut at every "/"; runs of "/" and empty pieces make none.
std::vector<std::string> Split(const char* raw);
// The decimal number at the start of text (white space, a sign, digits), 0
// without one, held to the 32-bit range.
int32 ParseNumber(const std::string& text);
// The first record is the disc record unless the raw title begins with a
// number other than 0 or the record begins with ";".
bool HoldsDiscRecord(const char* raw, const std::vector<std::string>& records);

} // namespace RawTitle

#endif
