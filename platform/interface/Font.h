#ifndef KORVANE_PLATFORM_FONT_H
#define KORVANE_PLATFORM_FONT_H

#include <SupportDefs.h>

#include <string>

// Which properties SetFont takes over from the given font.
enum : uint32 {
	B_FONT_FAMILY_AND_STYLE = 0x00000001,
	B_FONT_SIZE = 0x00000002,
	B_FONT_SHEAR = 0x00000004,
	B_FONT_ROTATION = 0x00000008,
	B_FONT_SPACING = 0x00000010,
	B_FONT_ENCODING = 0x00000020,
	B_FONT_FACE = 0x00000040,
	B_FONT_FLAGS = 0x00000080,
	B_FONT_ALL = 0x000000FF,
};

// Face bits.
enum : uint16 {
	B_REGULAR_FACE = 0x0040,
	B_BOLD_FACE = 0x0020,
	B_ITALIC_FACE = 0x0001,
};

// A font description. Widths come from the display's font metrics and are
// cached, so StringWidth is safe and cheap from any thread once the
// display runs.
class BFont
{
public:
	BFont();
	BFont(const BFont* font);

	void SetFamilyAndStyle(const char* family, const char* style);
	const char* Family() const { return fFamily.c_str(); }
	const char* Style() const { return fStyle.c_str(); }

	void SetSize(float size) { fSize = size; }
	float Size() const { return fSize; }

	void SetFace(uint16 face) { fFace = face; }
	uint16 Face() const { return fFace; }

	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;

	// Copies the properties named by mask from font.
	void SetFrom(const BFont& font, uint32 mask);

	bool operator==(const BFont& other) const;

private:
	std::string fFamily;
	std::string fStyle;
	float fSize;
	uint16 fFace;
};

// The system fonts, valid while a BApplication exists.
extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

#endif
