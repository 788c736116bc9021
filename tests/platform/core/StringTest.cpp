#include <gtest/gtest.h>

#include <string>

#include "String.h"

TEST(String, FloatsAppendAsFixedPointWithTwoDecimals)
{
	struct Case {
		double value;
		const char* text;
	};
	// 0.125 is exact in binary, and the tie goes to the even digit, 0.12. The double nearest to
	// 2.675 lies just below it, hence 2.67.
	const Case cases[] = {
	    {30.0, "30.00"}, {-12.0, "-12.00"}, {12.5, "12.50"}, {295.0, "295.00"},
	    {0.0, "0.00"},   {0.125, "0.12"},   {2.675, "2.67"}, {1e6, "1000000.00"},
	};
	for (const Case& c : cases) {
		BString asFloat, asDouble;
		asFloat << static_cast<float>(c.value);
		asDouble << c.value;
		EXPECT_STREQ(asDouble.String(), c.text) << c.value;
		if (c.value != 2.675) { // 2.675f rounds differently from the double
			EXPECT_STREQ(asFloat.String(), c.text) << c.value;
		}
	}
}

TEST(String, AppendingMixesTextAndNumbers)
{
	BString text("Key: ");
	text << 30.0f << "\n" << int32(-7) << ' ' << uint32(7) << BString("!");
	text += "x";
	text += BString("y");
	EXPECT_STREQ(text.String(), "Key: 30.00\n-7 7!xy");
	EXPECT_EQ(text.Length(), 18);

	// A null pointer counts as empty text, when constructing, appending and setting alike.
	BString empty(nullptr);
	empty << static_cast<const char*>(nullptr);
	EXPECT_STREQ(empty.String(), "");
	EXPECT_EQ(empty.SetTo("abcdef", 3), "abc");
	EXPECT_EQ(empty.SetTo(nullptr), "");
}

TEST(String, CaseInsensitiveSearch)
{
	const BString text("List Left: 40.00\ncontrol left: 12.5\nControl Left: 30\n");
	struct Case {
		const char* pattern;
		int32 from;
		int32 expected;
	};
	// The lines start at 0, 17 and 36, and the text is 53 long. Searching from 18 misses the match
	// at 17 and finds 36. An empty pattern matches where the search starts.
	const Case cases[] = {
	    {"Control Left: ", 0, 17}, // the first in any case
	    {"CONTROL LEFT: ", 18, 36},
	    {"\n", 17, 35},
	    {"\n", 52, 52}, // at the very offset
	    {"\n", 53, -1}, // at the end: nothing after
	    {"\n", 54, -1}, // past the end
	    {"\n", -1, -1}, // negative offset
	    {"Open Tracklist: ", 0, -1},
	    {"", 5, 5},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(text.IFindFirst(c.pattern, c.from), c.expected) << c.pattern << " @" << c.from;
		if (c.from == 0) {
			EXPECT_EQ(text.IFindFirst(c.pattern), c.expected) << c.pattern;
		}
	}
}

TEST(String, CopyIntoClipsTheRange)
{
	const BString text("SaveWindow: true\n");
	struct Case {
		int32 from;
		int32 length;
		const char* expected;
	};
	// The text is 17 long. A negative start uses up part of the length: -3 with 7 covers -3 to 4,
	// which leaves the four characters "Save".
	const Case cases[] = {
	    {12, 4, "true"}, {12, 100, "true\n"}, {17, 3, ""},     {40, 3, ""},
	    {0, 0, ""},      {5, -2, ""},         {-3, 7, "Save"},
	};
	for (const Case& c : cases) {
		BString into("old");
		EXPECT_EQ(&text.CopyInto(into, c.from, c.length), &into);
		EXPECT_STREQ(into.String(), c.expected) << c.from << "," << c.length;
		// Not initialized, so the comparison also needs CopyInto to write the terminating zero,
		// even for an empty range.
		char buffer[32];
		text.CopyInto(buffer, c.from, c.length);
		EXPECT_STREQ(buffer, c.expected);
	}
	BString self("abcdef");
	// Source and destination are the same string, so the range must survive the overwriting.
	self.CopyInto(self, 2, 3);
	EXPECT_STREQ(self.String(), "cde");
}

TEST(String, CompareAndEquality)
{
	struct Case {
		const char* a;
		const char* b;
		bool iEqual;
	};
	// Nothing is trimmed: a trailing space or "\r" makes the texts differ.
	const Case cases[] = {
	    {"true", "TRUE", true},    {"TrUe", "true", true}, {"true ", "true", false},
	    {"true\r", "true", false}, {"yes", "true", false}, {"", "", true},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(BString(c.a).ICompare(c.b) == 0, c.iEqual) << c.a << "|" << c.b;
		EXPECT_EQ(BString(c.a) == c.b, std::string(c.a) == c.b);
		EXPECT_EQ(BString(c.a) != BString(c.b), std::string(c.a) != c.b);
	}
	// Holds only with case folded: by plain character codes 'a' comes after 'A'.
	EXPECT_LT(BString("abc").ICompare("ABD"), 0);
	EXPECT_GT(BString("b").ICompare("A"), 0);
	EXPECT_LT(BString("a").ICompare("AB"), 0);
	EXPECT_TRUE("abc" == BString("abc"));
}

TEST(String, ReplaceFirstFoldingCase)
{
	struct Case {
		const char* text;
		const char* pattern;
		const char* with;
		const char* expected;
	};
	// Only the first match is replaced, and the new text is not searched again, or "+-" would
	// match once more. An empty pattern changes nothing.
	const Case cases[] = {
	    {"LP:Song LP:", "LP:", "", "Song LP:"},
	    {"lp:Song", "LP:", "", "Song"},
	    {"Song", "LP:", "", "Song"},
	    {"Song", "", "x", "Song"},
	    {"a-b-c", "-", "+-", "a+-b-c"},
	};
	for (const Case& c : cases) {
		BString text(c.text);
		EXPECT_STREQ(text.IReplaceFirst(c.pattern, c.with).String(), c.expected) << c.text;
	}
}
