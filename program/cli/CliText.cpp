#include "CliText.h"

#include <cstdio>
#include <strings.h>
#include <unicode/utf8.h>

#include "TitleText.h"

namespace
{

const char kMark[] = "LP:";

bool IsControl(UChar32 c)
{
	return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Calls take(start, end, c) for each character of text, c negative for a
// sequence that is no UTF-8 character.
template <typename Take> void EachCharacter(const std::string& text, Take take)
{
	const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text.data());
	const int32_t length = static_cast<int32_t>(text.size());
	for (int32_t i = 0; i < length;) {
		const int32_t start = i;
		UChar32 c = 0;
		U8_NEXT(bytes, i, length, c);
		take(static_cast<size_t>(start), static_cast<size_t>(i), c);
	}
}

} // namespace

namespace CliText
{

std::string Time(const netmd_track& time)
{
	char text[32];
	snprintf(text, sizeof(text), "%i:%02i.%02i", time.minute, time.second, time.frame);
	return text;
}

std::string FromDisc(const std::string& raw)
{
	for (unsigned char byte : raw)
		if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xA1) || byte > 0xDF)
			return raw; // UTF-8 from another program, or bytes shown escaped
	return TitleText::ToDisplay(raw);
}

std::string Shown(const std::string& title)
{
	std::string shown;
	EachCharacter(title, [&](size_t start, size_t end, UChar32 c) {
		if (c >= 0 && !IsControl(c)) {
			shown.append(title, start, end - start);
			return;
		}
		for (size_t at = start; at < end; at++) {
			char escape[8];
			snprintf(escape, sizeof(escape), "\\x%02x", static_cast<unsigned char>(title[at]));
			shown += escape;
		}
	});
	return shown;
}

std::string Json(const std::string& title)
{
	// Shown text holds no control character: only these two need escaping.
	std::string json = "\"";
	for (char c : Shown(title)) {
		if (c == '"' || c == '\\')
			json += '\\';
		json += c;
	}
	return json + "\"";
}

size_t Width(const std::string& shown)
{
	size_t width = 0;
	EachCharacter(shown, [&](size_t, size_t, UChar32) { width++; });
	return width;
}

std::string WithoutMark(const std::string& title)
{
	const size_t length = sizeof(kMark) - 1;
	if (title.size() >= length && strncasecmp(title.c_str(), kMark, length) == 0)
		return title.substr(length);
	return title;
}

const char* Mistake(const std::string& text)
{
	bool utf8 = true;
	bool control = false;
	EachCharacter(text, [&](size_t, size_t, UChar32 c) {
		utf8 = utf8 && c >= 0;
		control = control || (c >= 0 && IsControl(c));
	});
	if (!utf8)
		return "a name must be UTF-8 text";
	return control ? "a name cannot hold control characters" : nullptr;
}

} // namespace CliText
