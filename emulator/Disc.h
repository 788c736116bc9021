#ifndef KORVANE_EMULATOR_DISC_H
#define KORVANE_EMULATOR_DISC_H

#include <cstdint>
#include <string>
#include <vector>

namespace emu
{

// Encodings as the format query reports them.
constexpr uint8_t kEncodingSP = 0x90;
constexpr uint8_t kEncodingLP2 = 0x92;
constexpr uint8_t kEncodingLP4 = 0x93;

// Channel byte of the format query.
constexpr uint8_t kChannelsStereo = 0x00;
constexpr uint8_t kChannelsMono = 0x01;

struct EmuTrack {
	std::string title; // empty: untitled
	int minutes = 0;   // may exceed 59; the recorder reports hours separately
	int seconds = 0;
	int frames = 0; // 0 to 86, units of 512 samples
	uint8_t encoding = kEncodingSP;
	uint8_t channels = kChannelsStereo;
	bool protectedTrack = false;
	std::string wideTitle = {}; // the full-width title in Shift-JIS; empty: none
};

struct EmuDisc {
	std::string rawTitle; // as the recorder stores it, e.g. "0;Disc//1-3;Side A//"
	std::vector<EmuTrack> tracks;
	uint16_t productId = 0x0084;
	bool present = true;           // false: no disc in the recorder
	bool writeProtected = false;   // the tab of the disc set: every write is refused
	int capacitySeconds = 80 * 60; // the disc's whole recording time in SP stereo
	std::string wideTitle = {};    // the full-width disc title in Shift-JIS; empty: none
};

// The tracks' titles in disc order.
std::vector<std::string> TrackTitles(const EmuDisc& disc);

// Parses the disc file format:
//
//   # comment (also after blank lines)
//   title = 0;Disc//1-3;Side A//      the raw disc title (may be empty)
//   model = 0x0084                    product id, hex or decimal
//   present = no                      no disc in the recorder (yes is the default)
//   capacity = 74:00                  recording time in SP, M:SS (80:00 is the default)
//   write-protect = yes               the disc refuses every write (no is the default)
//   track = 3:05.07 | SP | Intro      length, format words, title
//   track = 72:10.00 | LP2 mono protected |
//   wide-title = 938C8B9E             the full-width disc title's bytes in hex
//   track-wide = 938C8B9E             the full-width title of the track above
//
// A length is M:SS.FF or M:SS (minutes may exceed 59, seconds below 60,
// frames below 87). Format words: one of SP, LP2, LP4, then optionally mono
// and protected, in any order. The title is the rest of the line after the
// second "|", trimmed; empty means untitled. The full-width titles are
// Shift-JIS, given as two hex digits a byte; without them a title has none.
// Keys are case-insensitive.
// Returns false and sets *error (with the line number) on bad input; out is
// then left unchanged.
bool ParseDisc(const std::string& text, EmuDisc& out, std::string* error);

// The disc in the disc file format, every key written; ParseDisc gives it
// back (titles lose leading and trailing white space). The full-width
// titles' keys are written only for titles that have one.
std::string FormatDisc(const EmuDisc& disc);
bool SaveDiscFile(const std::string& path, const EmuDisc& disc, std::string* error);

// Reads and parses a disc file.
bool LoadDiscFile(const std::string& path, EmuDisc& out, std::string* error);

} // namespace emu

#endif
