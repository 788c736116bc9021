#include "Font.h"

#include "FontDisplay.h"
#include "SystemFonts.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace
{

struct SystemFont {
	std::string family;
	float size = 10;
};

std::mutex sFontLock;

SystemFont& System()
{
	static SystemFont font;
	return font;
}

BFont sPlainFont;
BFont sBoldFont;
BFont sFixedFont;

// Widths by font and text. Text in a user interface repeats, and asking the
// display thread costs a round trip.
std::unordered_map<std::string, float>& WidthCache()
{
	static std::unordered_map<std::string, float> cache;
	return cache;
}

} // namespace

const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;
const BFont* be_fixed_font = &sFixedFont;

void platform::SetSystemFonts(const char* family, float size)
{
	std::lock_guard<std::mutex> guard(sFontLock);
	System().family = family;
	System().size = size;
	for (BFont* font : {&sPlainFont, &sBoldFont, &sFixedFont}) {
		font->SetFamilyAndStyle(family, "Regular");
		font->SetSize(size);
		font->SetFace(B_REGULAR_FACE);
	}
	sBoldFont.SetFamilyAndStyle(family, "Bold");
	sBoldFont.SetFace(B_BOLD_FACE);
	sFixedFont.SetFamilyAndStyle("DejaVu Sans Mono", "Book");
	WidthCache().clear();
}

BFont::BFont() : fStyle("Regular"), fFace(B_REGULAR_FACE)
{
	std::lock_guard<std::mutex> guard(sFontLock);
	fFamily = System().family;
	fSize = System().size;
}

BFont::BFont(const BFont* font) : BFont()
{
	if (font != nullptr)
		*this = *font;
}

void BFont::SetFamilyAndStyle(const char* family, const char* style)
{
	if (family != nullptr)
		fFamily = family;
	if (style != nullptr)
		fStyle = style;
}

void BFont::SetFrom(const BFont& font, uint32 mask)
{
	if (mask & B_FONT_FAMILY_AND_STYLE) {
		fFamily = font.fFamily;
		fStyle = font.fStyle;
	}
	if (mask & B_FONT_SIZE)
		fSize = font.fSize;
	if (mask & B_FONT_FACE)
		fFace = font.fFace;
}

bool BFont::operator==(const BFont& other) const
{
	return fFamily == other.fFamily && fStyle == other.fStyle && fSize == other.fSize &&
	       fFace == other.fFace;
}

float BFont::StringWidth(const char* string) const
{
	if (string == nullptr)
		return 0;
	return StringWidth(string, static_cast<int32>(std::strlen(string)));
}

float BFont::StringWidth(const char* string, int32 length) const
{
	if (string == nullptr || length <= 0)
		return 0;
	std::string text(string, strnlen(string, static_cast<size_t>(length)));
	std::string key = fFamily + '\n' + fStyle + '\n' + std::to_string(fSize) + '\n' +
	                  std::to_string(fFace) + '\n' + text;
	{
		std::lock_guard<std::mutex> guard(sFontLock);
		auto found = WidthCache().find(key);
		if (found != WidthCache().end())
			return found->second;
	}
	float width = display::StringWidth(*this, text);
	if (width < 0) {
		// No display: a rough guess keeps layouts usable.
		return 0.6f * fSize * static_cast<float>(text.size());
	}
	std::lock_guard<std::mutex> guard(sFontLock);
	WidthCache()[key] = width;
	return width;
}
