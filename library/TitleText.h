#ifndef KORVANE_TITLE_TEXT_H
#define KORVANE_TITLE_TEXT_H

#include <string>

// Between the text a person types or a tag holds (UTF-8) and the bytes a
// disc holds. Every recorder shows a title's half-width bytes: ASCII and
// the half-width katakana of JIS X 0201 (0xA1 to 0xDF). A title that needs
// more (kanji, hiragana, full-width forms, other scripts) also gets a
// full-width title in Shift-JIS, which recorders with a wide display show
// instead. ASCII text passes through byte for byte both ways.
namespace TitleText
{

struct DiscText {
	// What every recorder shows: typed katakana folded to half-width with
	// their voiced marks apart, accented Latin letters to their base
	// letters, other scripts to Latin letters; "?" for what has no
	// half-width form at all.
	std::string halfWidth;
	// The full-width title in Shift-JIS; empty where the half-width title
	// already shows the text as typed.
	std::string wide;
};

// The disc's form of utf8. False when utf8 is not UTF-8 or holds a
// character that no title can hold (a control character, or one that
// neither Shift-JIS nor the half-width set can show, such as an emoji);
// that character, as UTF-8, then lands in unreachable (empty when the text
// is not UTF-8), and out is left alone.
bool ToDisc(const std::string& utf8, DiscText& out, std::string* unreachable = nullptr);

// What to show for a title read from the disc, as UTF-8: the wide title
// when there is one, else the half-width bytes, their katakana shown
// full-width and their voiced marks joined again; a half-width title that
// is UTF-8 text, as other programs write them, as it is. A byte that neither set
// gives a meaning (a control byte, or 0x80 to 0xA0 and 0xE0 and up in a
// half-width title) shows as U+FFFD.
std::string ToDisplay(const std::string& halfWidth, const std::string& wide = std::string());

} // namespace TitleText

#endif
