// The poller's position text.

#include <gtest/gtest.h>

#include <string>

#include "MApplication.h"

namespace
{

struct TimeCase {
	netmd_track time;
	const char* text;
};

TEST(ConvertTime, PadsSecondAndFrameButNotTheMinute)
{
	const TimeCase cases[] = {
	    {{0, 0, 0}, "0:00.00"},
	    {{3, 7, 12}, "3:07.12"},
	    {{12, 34, 5}, "12:34.05"},
	    {{0, 9, 10}, "0:09.10"},
	    {{165, 165, 165}, "165:165.165"},
	    // Longer than BCD fields can give: cut to eleven characters.
	    {{123456, 165, 165}, "123456:165."},
	};
	for (const TimeCase& c : cases)
		EXPECT_EQ(std::string(MApplication::ConvertTime(c.time)), c.text)
		    << c.time.minute << " " << c.time.second << " " << c.time.frame;
}

TEST(ConvertTime, EveryCallOverwritesTheOneBuffer)
{
	const char* first = MApplication::ConvertTime({1, 2, 3});
	const char* second = MApplication::ConvertTime({4, 5, 6});
	EXPECT_EQ(first, second);
	EXPECT_STREQ(first, "4:05.06");
}

} // namespace
