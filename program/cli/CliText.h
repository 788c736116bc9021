#ifndef KORVANE_CLI_TEXT_H
#define KORVANE_CLI_TEXT_H

#include <cstddef>
#include <string>

#include "netmd_track.h"

// Times and titles as the tool shows them, and titles as it takes them. A
// title is shown as UTF-8 text; a byte that is no part of UTF-8 text, and a
// control character, is shown as "\xHH", so no listing line breaks and no
// JSON string holds a wrong character.
namespace CliText
{

// A length or a position: minutes, seconds and frames, as "3:05.07".
std::string Time(const netmd_track& time);
// A title or name as read from the disc, as text: its half-width katakana
// shown full-width; bytes that mean nothing on a disc kept for Shown.
std::string FromDisc(const std::string& raw);
// The title for a terminal, escaped as above.
std::string Shown(const std::string& title);
// The title as a JSON string, escaped as above.
std::string Json(const std::string& title);
// Characters the shown text takes on a terminal line, for columns.
size_t Width(const std::string& shown);
// The title without the "LP:" mark (any case) that recorders put before
// the titles of LP tracks.
std::string WithoutMark(const std::string& title);
// Why text cannot be written as a title or name, or null when it can.
const char* Mistake(const std::string& text);

} // namespace CliText

#endif
