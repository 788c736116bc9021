#include "ResourceParser.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

namespace
{

struct Token {
	std::string text;
	bool quoted = false;
};

// Splits a line into words and quoted texts; a '#' outside a text ends it.
bool Tokenize(const std::string& line, std::vector<Token>* tokens, std::string* error)
{
	size_t i = 0;
	while (i < line.size()) {
		char c = line[i];
		if (c == ' ' || c == '\t' || c == '\r') {
			i++;
		} else if (c == '#') {
			break;
		} else if (c == '"') {
			Token t;
			t.quoted = true;
			i++;
			bool closed = false;
			while (i < line.size()) {
				char d = line[i++];
				if (d == '"') {
					closed = true;
					break;
				}
				if (d != '\\') {
					t.text += d;
					continue;
				}
				if (i >= line.size())
					break;
				char e = line[i++];
				switch (e) {
				case 'n':
					t.text += '\n';
					break;
				case 't':
					t.text += '\t';
					break;
				case '0':
					t.text += '\0';
					break;
				case '\\':
				case '"':
					t.text += e;
					break;
				default:
					*error = std::string("unknown escape \\") + e;
					return false;
				}
			}
			if (!closed) {
				*error = "unterminated text";
				return false;
			}
			tokens->push_back(t);
		} else {
			size_t start = i;
			while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
			       line[i] != '"')
				i++;
			tokens->push_back({line.substr(start, i - start), false});
		}
	}
	return true;
}

std::optional<int64_t> Number(const Token& token, int64_t min, int64_t max)
{
	if (token.quoted || token.text.empty())
		return std::nullopt;
	errno = 0;
	char* end = nullptr;
	long long value = std::strtoll(token.text.c_str(), &end, 0);
	if (errno != 0 || *end != '\0' || value < min || value > max)
		return std::nullopt;
	return int64_t(value);
}

void AppendLE32(std::vector<uint8_t>& out, uint32_t value)
{
	for (int shift = 0; shift < 32; shift += 8)
		out.push_back(uint8_t(value >> shift));
}

std::optional<std::array<uint8_t, 4>> Color(const std::string& text)
{
	if (text.size() != 8)
		return std::nullopt;
	std::array<uint8_t, 4> rgba{};
	for (size_t i = 0; i < 4; i++) {
		std::string byte = text.substr(i * 2, 2);
		char* end = nullptr;
		unsigned long v = std::strtoul(byte.c_str(), &end, 16);
		if (*end != '\0' || byte[0] == '+' || byte[0] == '-' || byte[0] == ' ')
			return std::nullopt;
		rgba[i] = uint8_t(v);
	}
	return rgba;
}

} // namespace

bool ResourceParser::Parse(const std::string& text, ResourceSet* set)
{
	enum class State { kTop, kPalette, kResource, kIcon };
	State state = State::kTop;
	std::map<char, uint8_t> palette;
	Resource current;
	size_t iconWidth = 0;
	size_t iconRowsLeft = 0;

	std::istringstream in(text);
	std::string line;
	int lineNumber = 0;
	auto fail = [&](const std::string& what) {
		fError = std::to_string(lineNumber) + ": " + what;
		return false;
	};

	while (std::getline(in, line)) {
		lineNumber++;

		if (state == State::kIcon) {
			size_t first = line.find_first_not_of(" \t");
			size_t last = line.find_last_not_of(" \t\r");
			std::string row =
			    first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
			if (row.size() != iconWidth)
				return fail("icon row of " + std::to_string(row.size()) + " pixels, expected " +
				            std::to_string(iconWidth));
			for (char c : row) {
				auto found = palette.find(c);
				if (found == palette.end())
					return fail(std::string("pixel '") + c + "' is not in the palette");
				current.data.push_back(found->second);
			}
			if (--iconRowsLeft == 0)
				state = State::kResource;
			continue;
		}

		std::vector<Token> tokens;
		std::string error;
		if (!Tokenize(line, &tokens, &error))
			return fail(error);
		if (tokens.empty())
			continue;
		const std::string& word = tokens[0].text;
		if (tokens[0].quoted)
			return fail("expected a keyword, not a text");

		switch (state) {
		case State::kTop:
			if (word == "palette" && tokens.size() == 1) {
				state = State::kPalette;
			} else if (word == "resource") {
				if (tokens.size() != 4 || tokens[1].quoted || tokens[1].text.size() != 4 ||
				    !tokens[3].quoted)
					return fail("expected: resource <TYPE> <id> \"<name>\"");
				auto id = Number(tokens[2], INT32_MIN, INT32_MAX);
				if (!id)
					return fail("bad resource id '" + tokens[2].text + "'");
				const std::string& type = tokens[1].text;
				current = Resource();
				current.type = (uint32_t(uint8_t(type[0])) << 24) |
				               (uint32_t(uint8_t(type[1])) << 16) |
				               (uint32_t(uint8_t(type[2])) << 8) | uint32_t(uint8_t(type[3]));
				current.id = int32_t(*id);
				current.name = tokens[3].text;
				if (current.name.find('\0') != std::string::npos)
					return fail("a resource name holds a NUL");
				state = State::kResource;
			} else {
				return fail("unexpected '" + word + "'");
			}
			break;

		case State::kPalette: {
			if (word == "end" && tokens.size() == 1) {
				state = State::kTop;
				break;
			}
			if (tokens.size() != 3 || word.size() != 1)
				return fail("expected: <char> <index> <RRGGBBAA>");
			auto index = Number(tokens[1], 0, 255);
			if (!index)
				return fail("bad colour index '" + tokens[1].text + "'");
			auto rgba = Color(tokens[2].text);
			if (tokens[2].quoted || !rgba)
				return fail("bad colour '" + tokens[2].text + "'");
			if (*index == 0xff && (*rgba)[3] != 0)
				return fail("index 255 is the transparent index; its alpha must be 00");
			if (!palette.emplace(word[0], uint8_t(*index)).second)
				return fail(std::string("palette character '") + word + "' given twice");
			set->SetColor(uint8_t(*index), *rgba);
			break;
		}

		case State::kResource:
			if (word == "end" && tokens.size() == 1) {
				if (!set->Add(current))
					return fail("a second " + std::to_string(current.id) + " or \"" + current.name +
					            "\" of the same type");
				state = State::kTop;
			} else if (word == "icon" && tokens.size() == 3) {
				auto width = Number(tokens[1], 1, 256);
				auto height = Number(tokens[2], 1, 256);
				if (!width || !height)
					return fail("bad icon size");
				iconWidth = size_t(*width);
				iconRowsLeft = size_t(*height);
				state = State::kIcon;
			} else if (word == "string" && tokens.size() == 2 && tokens[1].quoted) {
				current.data.insert(current.data.end(), tokens[1].text.begin(),
				                    tokens[1].text.end());
				current.data.push_back(0);
			} else if (word == "text" && tokens.size() == 3 && tokens[2].quoted) {
				auto length = Number(tokens[1], 1, 1 << 20);
				if (!length)
					return fail("bad field length '" + tokens[1].text + "'");
				// Keep room for the terminator: a reader of the field stops at it.
				if (tokens[2].text.size() >= size_t(*length))
					return fail("text does not fit a field of " + tokens[1].text + " bytes");
				current.data.insert(current.data.end(), tokens[2].text.begin(),
				                    tokens[2].text.end());
				current.data.insert(current.data.end(), size_t(*length) - tokens[2].text.size(), 0);
			} else if (word == "uint32" && tokens.size() == 2) {
				auto value = Number(tokens[1], 0, UINT32_MAX);
				if (!value)
					return fail("bad uint32 '" + tokens[1].text + "'");
				AppendLE32(current.data, uint32_t(*value));
			} else if (word == "zeros" && tokens.size() == 2) {
				auto count = Number(tokens[1], 0, 1 << 20);
				if (!count)
					return fail("bad count '" + tokens[1].text + "'");
				current.data.insert(current.data.end(), size_t(*count), 0);
			} else if (word == "message" && tokens.size() == 2) {
				auto code = Number(tokens[1], 0, UINT32_MAX);
				if (!code)
					return fail("bad message code '" + tokens[1].text + "'");
				AppendLE32(current.data, uint32_t(*code));
				AppendLE32(current.data, 0); // no fields
			} else {
				return fail("unexpected '" + word + "' in a resource");
			}
			break;

		case State::kIcon:
			break;
		}
	}

	if (state == State::kIcon)
		return fail("the icon ends early");
	if (state != State::kTop)
		return fail("missing 'end'");
	return true;
}
