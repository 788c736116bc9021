#include "CliNumber.h"

#include <cstdlib>

namespace
{

// More than a disc holds: the track numbers of a command take 16 bits.
const size_t kMostDigits = 6;

// The digits without the sign and the leading zeros; "0" for zero.
std::string Digits(const std::string& text)
{
	const size_t start = text[0] == '+' || text[0] == '-' ? 1 : 0;
	const size_t first = text.find_first_not_of('0', start);
	return first == std::string::npos ? "0" : text.substr(first);
}

bool Negative(const std::string& text)
{
	return text[0] == '-' && Digits(text) != "0";
}

} // namespace

namespace CliNumber
{

bool IsNumber(const std::string& text)
{
	const size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
	return text.size() > start && text.find_first_not_of("0123456789", start) == std::string::npos;
}

int32 Value(const std::string& text)
{
	const std::string digits = Digits(text);
	const int32 value =
	    digits.size() > kMostDigits ? 1000000 : static_cast<int32>(atol(digits.c_str()));
	return Negative(text) ? -value : value;
}

std::string Text(const std::string& text)
{
	return (Negative(text) ? "-" : "") + Digits(text);
}

} // namespace CliNumber
