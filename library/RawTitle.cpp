#include "RawTitle.h"

#include <cctype>
#include <cstdint>

namespace RawTitle
{

// Records are cut at every "/"; runs of "/" and empty pieces make none.
std::vector<std::string> Split(const char* raw)
{
	std::vector<std::string> records;
	const char* p = raw;
	while (*p != '\0') {
		while (*p == '/')
			p++;
		const char* start = p;
		while (*p != '\0' && *p != '/')
			p++;
		if (p != start)
			records.emplace_back(start, p);
	}
	return records;
}

// The decimal number at the start of text (white space, a sign, digits), 0
// without one. Held to the 32-bit range, so that no title overflows.
int32 ParseNumber(const std::string& text)
{
	size_t i = 0;
	while (i < text.size() && isspace(static_cast<unsigned char>(text[i])))
		i++;
	bool negative = false;
	if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
		negative = text[i] == '-';
		i++;
	}
	int64 value = 0;
	for (; i < text.size() && isdigit(static_cast<unsigned char>(text[i])); i++) {
		if (value <= INT32_MAX)
			value = value * 10 + (text[i] - '0');
	}
	if (negative)
		value = -value;
	if (value > INT32_MAX)
		return INT32_MAX;
	if (value < INT32_MIN)
		return INT32_MIN;
	return static_cast<int32>(value);
}

// The first record is the disc record unless the raw title begins with a
// number other than 0 or the record begins with ";".
bool HoldsDiscRecord(const char* raw, const std::vector<std::string>& records)
{
	if (records.empty())
		return false;
	return ParseNumber(raw) == 0 && records[0][0] != ';';
}

} // namespace RawTitle
