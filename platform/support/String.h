#ifndef KORVANE_PLATFORM_STRING_H
#define KORVANE_PLATFORM_STRING_H

#include <string>

#include "SupportDefs.h"

// A byte string with the operations the program's code is written against.
// Offsets and lengths count bytes. Case-insensitive operations fold ASCII
// letters only. A null const char* argument counts as the empty text.
// Searches return the offset found, or B_ERROR (-1) when there is none.
class BString
{
public:
	BString();
	BString(const char* text);
	// At most maxLength bytes of text (up to its terminator).
	BString(const char* text, int32 maxLength);
	BString(const BString& other);
	BString(BString&& other) noexcept;
	~BString();

	// The text, always terminated; valid until the string changes.
	const char* String() const;
	// The length in bytes, without the terminator.
	int32 Length() const;
	bool IsEmpty() const;

	BString& operator=(const BString& other);
	BString& operator=(BString&& other) noexcept;
	BString& operator=(const char* text);

	BString& SetTo(const char* text);
	// At most length bytes of text (up to its terminator); a negative
	// length takes the whole text.
	BString& SetTo(const char* text, int32 length);
	BString& SetTo(const BString& other);

	BString& operator+=(const BString& other);
	BString& operator+=(const char* text);
	BString& operator+=(char c);
	BString& Append(const BString& other);
	BString& Append(const char* text);
	// At most length bytes of text.
	BString& Append(const char* text, int32 length);

	// Appending. Numbers are written in decimal; floating-point numbers as
	// fixed-point text with two decimals (30.00, -12.00, 12.50), the same
	// in every locale.
	BString& operator<<(const char* text);
	BString& operator<<(const BString& other);
	BString& operator<<(char c);
	BString& operator<<(int value);
	BString& operator<<(unsigned int value);
	BString& operator<<(long value);
	BString& operator<<(unsigned long value);
	BString& operator<<(long long value);
	BString& operator<<(unsigned long long value);
	BString& operator<<(float value);
	BString& operator<<(double value);

	// Compares bytes folding case: < 0, 0 or > 0.
	int ICompare(const BString& other) const;
	int ICompare(const char* text) const;

	bool operator==(const BString& other) const;
	bool operator==(const char* text) const;
	bool operator!=(const BString& other) const;
	bool operator!=(const char* text) const;

	// The first occurrence at or after fromOffset, folding case. An empty
	// pattern is found at fromOffset. A negative fromOffset, or one past the
	// end, finds nothing.
	int32 IFindFirst(const BString& pattern) const;
	int32 IFindFirst(const char* pattern) const;
	int32 IFindFirst(const BString& pattern, int32 fromOffset) const;
	int32 IFindFirst(const char* pattern, int32 fromOffset) const;

	// Sets into to the bytes from fromOffset, at most length of them; the
	// range is clipped to this string, so a range outside it gives the
	// empty text. Copying a string into itself works. Returns into.
	BString& CopyInto(BString& into, int32 fromOffset, int32 length) const;
	// The same into a buffer of at least length + 1 bytes, terminated.
	void CopyInto(char* into, int32 fromOffset, int32 length) const;

	// Replaces the first occurrence, folding case when matching; nothing
	// happens when there is none or the pattern is empty.
	BString& IReplaceFirst(const char* replaceThis, const char* withThis);

private:
	std::string fText;
};

bool operator==(const char* text, const BString& string);
bool operator!=(const char* text, const BString& string);

#endif
