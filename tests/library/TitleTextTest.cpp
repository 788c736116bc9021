#include <gtest/gtest.h>

#include <string>

#include "TitleText.h"

namespace
{

struct ToDiscCase {
	const char* typed;
	const char* halfWidth;
	const char* wide; // Shift-JIS, empty: none
};

// What a person types, and what goes onto the disc.
const ToDiscCase kToDisc[] = {
    {"Side A/B 1-3 ~\\", "Side A/B 1-3 ~\\", ""},
    {"", "", ""},
    {"カタカナ", "\xB6\xC0\xB6\xC5", ""},
    {"ｶﾀｶﾅ", "\xB6\xC0\xB6\xC5", ""},
    {"ガギ パン ヴ", "\xB6\xDE\xB7\xDE \xCA\xDF\xDD \xB3\xDE", ""},
    {"「テスト」。ー", "\xA2\xC3\xBD\xC4\xA3\xA1\xB0", ""},
    {"Café", "Cafe", ""},
    {"Straße “live” – 1977", "Strasse \"live\" - 1977", ""},
    {"한국", "hangug", ""},
    {"東京", "??", "\x93\x8C\x8B\x9E"},
    {"ひらがな", "\xCB\xD7\xB6\xDE\xC5", "\x82\xD0\x82\xE7\x82\xAA\x82\xC8"},
    {"ＡＢＣ", "ABC", "\x82\x60\x82\x61\x82\x62"},
    {"Кино", "Kino", "\x84\x4B\x84\x79\x84\x7E\x84\x80"},
    {"Café 東京", "Cafe ??", "Cafe \x93\x8C\x8B\x9E"},
    // Decomposed input is composed first.
    {"Cafe\xCC\x81", "Cafe", ""},
};

TEST(TitleText, ToDiscFoldsToHalfWidthAndAddsAWideTitleWhereNeeded)
{
	for (const ToDiscCase& c : kToDisc) {
		SCOPED_TRACE(c.typed);
		TitleText::DiscText disc{"old", "old"};
		std::string unreachable = "old";
		ASSERT_TRUE(TitleText::ToDisc(c.typed, disc, &unreachable));
		EXPECT_EQ(disc.halfWidth, c.halfWidth);
		EXPECT_EQ(disc.wide, c.wide);
		EXPECT_EQ(unreachable, "");
	}
}

TEST(TitleText, ToDiscRefusesWhatNoTitleCanHold)
{
	struct Refusal {
		std::string typed;
		std::string unreachable;
	};
	const Refusal refusals[] = {
	    {"Track \xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5"}, // an emoji
	    {"one\ntwo", "\n"},
	    {"tab\there", "\t"},
	    {"del\x7F", "\x7F"},
	    {"\xC2\x85 next line", "\xC2\x85"},
	    {"bad \xC3 UTF-8", ""},
	    {"cut \xE3\x82", ""},
	};
	for (const Refusal& r : refusals) {
		SCOPED_TRACE(r.typed);
		TitleText::DiscText disc{"kept", "kept"};
		std::string unreachable = "old";
		EXPECT_FALSE(TitleText::ToDisc(r.typed, disc, &unreachable));
		EXPECT_EQ(unreachable, r.unreachable);
		EXPECT_EQ(disc.halfWidth, "kept");
		EXPECT_EQ(disc.wide, "kept");
	}
}

TEST(TitleText, ToDisplayShowsTheDiscsBytes)
{
	struct Shown {
		std::string halfWidth;
		std::string wide;
		std::string shown;
	};
	const Shown cases[] = {
	    {"Side A/B ~\\", "", "Side A/B ~\\"},
	    {"\xB6\xDE\xB7\xDE \xCA\xDF\xDD", "", "ガギ パン"},
	    {"\xA2\xC3\xBD\xC4\xA3\xA1", "", "「テスト」。"},
	    {"??", "\x93\x8C\x8B\x9E", "東京"},
	    {"Kino", "\x84\x4B\x84\x79\x84\x7E\x84\x80", "Кино"},
	    // Written by a program that puts UTF-8 on the disc.
	    {"Caf\xC3\xA9 \xE2\x99\xAB", "", "Caf\xC3\xA9 \xE2\x99\xAB"},
	    // Bytes that mean nothing in either set.
	    {"\xE9t\xE9", "", "\xEF\xBF\xBDt\xEF\xBF\xBD"},
	    {"a\nb\x80", "",
	     "a\xEF\xBF\xBD"
	     "b\xEF\xBF\xBD"},
	    {"x", "\x82", "\xEF\xBF\xBD"},
	};
	for (const Shown& c : cases) {
		SCOPED_TRACE(c.halfWidth);
		EXPECT_EQ(TitleText::ToDisplay(c.halfWidth, c.wide), c.shown);
	}
}

TEST(TitleText, WhatIsTypedIsShownAgain)
{
	for (const char* typed : {"Plain ASCII", "カタカナ", "ガギグゲゴ パピプペポ", "東京 2024",
	                          "ひらがな", "ＡＢＣ", "Кино"}) {
		SCOPED_TRACE(typed);
		TitleText::DiscText disc;
		ASSERT_TRUE(TitleText::ToDisc(typed, disc));
		EXPECT_EQ(TitleText::ToDisplay(disc.halfWidth, disc.wide), typed);
	}
}

} // namespace
