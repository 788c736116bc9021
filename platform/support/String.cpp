/*
 * Implements a byte string on std::string in which a null C string counts as empty text. Append
 * and the text forms of << funnel into the += operators, while numbers are formatted by
 * std::to_chars straight onto the end. Case-insensitive compares and searches work on lower-cased
 * copies from Folded, which keep the length, so an offset found in a copy also holds in the
 * original. Lengths and offsets count bytes, not characters, and CopyInto clips its range to the
 * text instead of refusing it.
 */
#include "String.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace
{

const char* OrEmpty(const char* text)
{
	return text != nullptr ? text : "";
}

// Changes ASCII letters only, whatever the locale, so the bytes of a UTF-8 sequence pass through
// unchanged. One byte in and one byte out keeps offsets equal between text and copy.
char Fold(char c)
{
	return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Folded(std::string_view text)
{
	std::string folded(text);
	std::transform(folded.begin(), folded.end(), folded.begin(), Fold);
	return folded;
}

// Reduces a result to -1, 0 or 1: for -3 it is 0 - 1.
int Sign(int value)
{
	return (value > 0) - (value < 0);
}

// Byte order: as unsigned characters, shorter before longer.
int CompareBytes(std::string_view a, std::string_view b)
{
	return Sign(a.compare(b));
}

// B_ERROR stands for both a bad offset and no match. An offset equal to the text's size is
// allowed, though only an empty pattern matches there.
int32 Find(std::string_view text, std::string_view pattern, int32 fromOffset)
{
	if (fromOffset < 0 || static_cast<size_t>(fromOffset) > text.size())
		return B_ERROR;
	size_t at = text.find(pattern, static_cast<size_t>(fromOffset));
	return at == std::string_view::npos ? B_ERROR : static_cast<int32>(at);
}

// Fixed-point text with two decimals, independent of the C locale (which
// the display may have set from the environment).
template <typename Float> void AppendFixed(std::string& text, Float value)
{
	// The largest double has 309 digits before the point; with a sign, the point and two decimals
	// that makes 313 characters. to_chars writes no terminator, so the text is appended up to end.
	char buffer[400];
	auto [end, error] =
	    std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 2);
	if (error == std::errc())
		text.append(buffer, end);
}

template <typename Integer> void AppendInteger(std::string& text, Integer value)
{
	// A 64-bit integer takes at most 20 characters, sign included.
	char buffer[32];
	auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
	if (error == std::errc())
		text.append(buffer, end);
}

} // namespace

BString::BString() = default;

BString::BString(const char* text) : fText(OrEmpty(text)) {}

BString::BString(const char* text, int32 maxLength)
{
	SetTo(text, maxLength);
}

BString::BString(const BString& other) = default;

BString::BString(BString&& other) noexcept : fText(std::move(other.fText))
{
	// A moved-from std::string has an unspecified value; clearing it makes the source reliably
	// empty.
	other.fText.clear();
}

BString::~BString() = default;

const char* BString::String() const
{
	return fText.c_str();
}

int32 BString::Length() const
{
	return static_cast<int32>(fText.size());
}

bool BString::IsEmpty() const
{
	return fText.empty();
}

BString& BString::operator=(const BString& other) = default;

BString& BString::operator=(BString&& other) noexcept
{
	// Without this test, moving a string onto itself would end in the clear below and lose the
	// text.
	if (this != &other) {
		fText = std::move(other.fText);
		other.fText.clear();
	}
	return *this;
}

BString& BString::operator=(const char* text)
{
	return SetTo(text);
}

BString& BString::SetTo(const char* text)
{
	fText.assign(OrEmpty(text));
	return *this;
}

BString& BString::SetTo(const char* text, int32 length)
{
	text = OrEmpty(text);
	// A negative length takes the whole text. Otherwise length is an upper limit: strnlen stops at
	// an earlier NUL and never reads past length bytes, so the text need not be terminated.
	if (length < 0)
		fText.assign(text);
	else
		fText.assign(text, strnlen(text, static_cast<size_t>(length)));
	return *this;
}

BString& BString::SetTo(const BString& other)
{
	fText = other.fText;
	return *this;
}

BString& BString::operator+=(const BString& other)
{
	fText += other.fText;
	return *this;
}

BString& BString::operator+=(const char* text)
{
	fText += OrEmpty(text);
	return *this;
}

BString& BString::operator+=(char c)
{
	fText += c;
	return *this;
}

BString& BString::Append(const BString& other)
{
	return *this += other;
}

BString& BString::Append(const char* text)
{
	return *this += text;
}

BString& BString::Append(const char* text, int32 length)
{
	text = OrEmpty(text);
	// Here a negative length appends nothing, whereas SetTo takes it as the whole text.
	if (length > 0)
		fText.append(text, strnlen(text, static_cast<size_t>(length)));
	return *this;
}

BString& BString::operator<<(const char* text)
{
	return *this += text;
}

BString& BString::operator<<(const BString& other)
{
	return *this += other;
}

BString& BString::operator<<(char c)
{
	return *this += c;
}

// Each integer type from int up has its own overload, so it is an exact match; without one for
// long, such an argument would be ambiguous among the others.
BString& BString::operator<<(int value)
{
	AppendInteger(fText, value);
	return *this;
}

BString& BString::operator<<(unsigned int value)
{
	AppendInteger(fText, value);
	return *this;
}

BString& BString::operator<<(long value)
{
	AppendInteger(fText, value);
	return *this;
}

BString& BString::operator<<(unsigned long value)
{
	AppendInteger(fText, value);
	return *this;
}

BString& BString::operator<<(long long value)
{
	AppendInteger(fText, value);
	return *this;
}

BString& BString::operator<<(unsigned long long value)
{
	AppendInteger(fText, value);
	return *this;
}

// Adds two decimals even to whole numbers, so 3 becomes "3.00".
BString& BString::operator<<(float value)
{
	AppendFixed(fText, value);
	return *this;
}

BString& BString::operator<<(double value)
{
	AppendFixed(fText, value);
	return *this;
}

int BString::ICompare(const BString& other) const
{
	// The folded temporaries live until the end of the full expression, so the views stay valid
	// during the compare. Folding to lower case puts "_" before "Z", the reverse of plain byte
	// order.
	return CompareBytes(Folded(fText), Folded(other.fText));
}

int BString::ICompare(const char* text) const
{
	return CompareBytes(Folded(fText), Folded(OrEmpty(text)));
}

bool BString::operator==(const BString& other) const
{
	return fText == other.fText;
}

bool BString::operator==(const char* text) const
{
	return fText == OrEmpty(text);
}

bool BString::operator!=(const BString& other) const
{
	return !(*this == other);
}

bool BString::operator!=(const char* text) const
{
	return !(*this == text);
}

// An empty or null pattern is found at 0, even in an empty string.
int32 BString::IFindFirst(const BString& pattern) const
{
	return Find(Folded(fText), Folded(pattern.fText), 0);
}

int32 BString::IFindFirst(const char* pattern) const
{
	return Find(Folded(fText), Folded(OrEmpty(pattern)), 0);
}

// The result counts from the start of the string, not from fromOffset: "bc" in "abcABC" from 2 is
// found at 4.
int32 BString::IFindFirst(const BString& pattern, int32 fromOffset) const
{
	return Find(Folded(fText), Folded(pattern.fText), fromOffset);
}

int32 BString::IFindFirst(const char* pattern, int32 fromOffset) const
{
	return Find(Folded(fText), Folded(OrEmpty(pattern)), fromOffset);
}

namespace
{

// The part of [fromOffset, fromOffset + length) that lies in a text of
// size bytes.
std::pair<size_t, size_t> Clip(size_t size, int32 fromOffset, int32 length)
{
	// The sum is taken in 64 bits because an offset plus a large length can overflow int32. For
	// size 10, offset -2 and length 5, the end is 3 and the start is raised to 0, so 3 bytes
	// remain.
	int64 from = fromOffset;
	int64 to = from + std::max<int64>(length, 0);
	from = std::clamp<int64>(from, 0, static_cast<int64>(size));
	// Uses the clipped start as its lower bound, so the count cannot go negative; an offset of 12
	// into 10 bytes gives an empty range at 10.
	to = std::clamp<int64>(to, from, static_cast<int64>(size));
	return {static_cast<size_t>(from), static_cast<size_t>(to - from)};
}

} // namespace

BString& BString::CopyInto(BString& into, int32 fromOffset, int32 length) const
{
	auto [from, count] = Clip(fText.size(), fromOffset, length);
	// substr makes a separate string first, so into may be this same object.
	into.fText = fText.substr(from, count);
	return into;
}

// The caller provides room for length + 1 bytes, or for one byte when length is 0 or less, since
// the terminator is written even for an empty range.
void BString::CopyInto(char* into, int32 fromOffset, int32 length) const
{
	if (into == nullptr)
		return;
	auto [from, count] = Clip(fText.size(), fromOffset, length);
	std::memcpy(into, fText.data() + from, count);
	into[count] = '\0';
}

BString& BString::IReplaceFirst(const char* replaceThis, const char* withThis)
{
	std::string_view pattern = OrEmpty(replaceThis);
	// An empty pattern would match at 0 and insert withThis there.
	if (pattern.empty())
		return *this;
	// The position and the pattern's size carry over to the unfolded text: replacing "WORLD" in
	// "Hello World" removes 5 bytes at 6. The rest keeps its case, and a null withThis just
	// deletes the match.
	size_t at = Folded(fText).find(Folded(pattern));
	if (at != std::string::npos)
		fText.replace(at, pattern.size(), OrEmpty(withThis));
	return *this;
}

// Lets a C string stand on the left; null equals an empty string here too.
bool operator==(const char* text, const BString& string)
{
	return string == text;
}

bool operator!=(const char* text, const BString& string)
{
	return string != text;
}
