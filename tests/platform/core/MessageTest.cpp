/*
 * Stores typed values in a BMessage under names and reads them back, with no looper involved. A
 * name holds values of one type, indexed from 0, and the status of a Find tells whether its
 * destination was written. Codes and successful reads come first, then failed reads, then the
 * separation of a copy from its original.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "AppDefs.h"
#include "Message.h"

TEST(Message, CodesAreFourCharacters)
{
	// The numbers fix the byte order as well as the characters: the same four bytes reversed would
	// give 0x5152515f here.
	EXPECT_EQ(B_QUIT_REQUESTED, 0x5f515251u);
	EXPECT_EQ(B_KEY_DOWN, 0x5f4b5944u);
}

TEST(Message, FieldsRoundTrip)
{
	BMessage message(B_KEY_DOWN);
	ASSERT_EQ(message.AddString("bytes", "\n"), B_OK);
	ASSERT_EQ(message.AddInt32("modifiers", 0x2), B_OK);
	// A second value under the same name is appended, so index 0 gives -1 and index 1 gives 7.
	ASSERT_EQ(message.AddInt16("track", -1), B_OK);
	ASSERT_EQ(message.AddInt16("track", 7), B_OK);
	ASSERT_EQ(message.AddBool("isTrack", false), B_OK);
	ASSERT_EQ(message.AddString("title", BString("Intro")), B_OK);
	ASSERT_EQ(message.AddString("empty", static_cast<const char*>(nullptr)), B_OK);
	ASSERT_EQ(message.AddFloat("left", 12.5f), B_OK);
	// Needs more than 32 bits: cut to an int32 it would come back as 0.
	ASSERT_EQ(message.AddInt64("row", int64(1) << 40), B_OK);

	const char* bytes = nullptr;
	EXPECT_EQ(message.FindString("bytes", &bytes), B_OK);
	EXPECT_STREQ(bytes, "\n");
	int32 modifiers = 0;
	EXPECT_EQ(message.FindInt32("modifiers", &modifiers), B_OK);
	EXPECT_EQ(modifiers, 2);
	int16 track = 0;
	EXPECT_EQ(message.FindInt16("track", &track), B_OK);
	EXPECT_EQ(track, -1);
	EXPECT_EQ(message.FindInt16("track", 1, &track), B_OK);
	EXPECT_EQ(track, 7);
	bool isTrack = true;
	EXPECT_EQ(message.FindBool("isTrack", &isTrack), B_OK);
	EXPECT_FALSE(isTrack);
	BString title;
	EXPECT_EQ(message.FindString("title", &title), B_OK);
	EXPECT_EQ(title, "Intro");
	// title still holds "Intro" here, so the empty result shows that a null string was stored as
	// "" and written back.
	EXPECT_EQ(message.FindString("empty", &title), B_OK);
	EXPECT_EQ(title, "");
	float left = 0;
	EXPECT_EQ(message.FindFloat("left", &left), B_OK);
	EXPECT_EQ(left, 12.5f);
	int64 row = 0;
	EXPECT_EQ(message.FindInt64("row", &row), B_OK);
	EXPECT_EQ(row, int64(1) << 40);
	// "track" already holds int16 values, and a name cannot mix types.
	EXPECT_EQ(message.AddInt32("track", 3), B_BAD_TYPE);
}

// The program's defaults rest on a failed Find leaving its destination alone.
TEST(Message, FailedFindsLeaveTheDestinationUnchanged)
{
	BMessage message('x');
	message.AddInt32("number", 5);
	message.AddString("text", "abc");

	struct Case {
		const char* name;
		int32 index;
		status_t expected;
	};
	// A null name counts as missing. "number" has a single value, so both 1 and -1 are out of
	// range.
	const Case cases[] = {
	    {"missing", 0, B_NAME_NOT_FOUND}, {nullptr, 0, B_NAME_NOT_FOUND},
	    {"number", 1, B_BAD_INDEX},       {"number", -1, B_BAD_INDEX},
	    {"text", 0, B_BAD_TYPE},
	};
	for (const Case& c : cases) {
		// Differs from the stored 5, so a write despite the error would show.
		int32 value = 12;
		EXPECT_EQ(message.FindInt32(c.name, c.index, &value), c.expected) << c.name;
		EXPECT_EQ(value, 12);
	}

	int16 i16 = 11;
	bool flag = true;
	float real = 1.5f;
	const char* text = "default";
	BString string("default");
	EXPECT_EQ(message.FindInt16("missing", &i16), B_NAME_NOT_FOUND);
	// The stored 5 would fit an int16, but Find does not convert between types.
	EXPECT_EQ(message.FindInt16("number", &i16), B_BAD_TYPE);
	EXPECT_EQ(message.FindBool("missing", &flag), B_NAME_NOT_FOUND);
	EXPECT_EQ(message.FindFloat("number", &real), B_BAD_TYPE);
	EXPECT_EQ(message.FindString("missing", &text), B_NAME_NOT_FOUND);
	EXPECT_EQ(message.FindString("number", &string), B_BAD_TYPE);
	EXPECT_EQ(message.FindString("text", 1, &string), B_BAD_INDEX);
	EXPECT_EQ(i16, 11);
	EXPECT_TRUE(flag);
	EXPECT_EQ(real, 1.5f);
	EXPECT_STREQ(text, "default");
	EXPECT_EQ(string, "default");
}

TEST(Message, CopiesAreIndependent)
{
	BMessage original(FourCharCode("abcd"));
	original.AddString("title", "one");
	BMessage copy(original);
	original.AddString("title", "two");
	original.AddInt32("extra", 1);
	original.what = 0;

	const char* title = nullptr;
	EXPECT_EQ(copy.what, static_cast<uint32>(FourCharCode("abcd")));
	ASSERT_EQ(copy.FindString("title", &title), B_OK);
	EXPECT_STREQ(title, "one");
	EXPECT_EQ(copy.FindString("title", 1, &title), B_BAD_INDEX);
	int32 extra = 0;
	EXPECT_EQ(copy.FindInt32("extra", &extra), B_NAME_NOT_FOUND);

	// Assignment replaces the fields and the code together: the copy now has both titles, "extra"
	// and code 0.
	copy = original;
	ASSERT_EQ(copy.FindString("title", 1, &title), B_OK);
	EXPECT_STREQ(title, "two");
	EXPECT_EQ(copy.FindInt32("extra", &extra), B_OK);
	EXPECT_EQ(copy.what, 0u);
}
