/*
 * Serves typed resources straight out of one compiled byte block. The constructor checks the
 * header, the extent of the table and each entry, and fills in the members only when everything
 * passed, so the lookups index the block without further bounds checks. Both FindResource
 * overloads return pointers into the block; the typed readers for flags, signature, version and
 * icons go through them and check the size they get back. One process-wide instance sits in
 * Registered(), written by register_app_resources and read through Application(), so registration
 * must be finished before other threads read it.
 */
#include "AppResources.h"

#include <cstring>

// The compiled block, little-endian throughout:
//   header   "KRSC", format 1, resource count, colour-map offset (0: none)
//   entries  count x { type, id, name offset, name length, data offset, data size }
//   the colour map (256 x RGBA), the names (each NUL-terminated) and the data.
// Every offset is checked against the block before it is used, so a damaged
// block reads as an empty set instead of reading past its end.

namespace
{

constexpr uint8 kMagic[4] = {'K', 'R', 'S', 'C'};
constexpr uint32 kFormat = 1;
constexpr size_t kHeaderSize = 16;
constexpr size_t kEntrySize = 24;
constexpr size_t kColorMapSize = 256 * 4;

const char* const kAppSignatureName = "BEOS:APP_SIG";
const char* const kAppFlagsName = "BEOS:APP_FLAGS";
const char* const kAppVersionName = "BEOS:APP_VERSION";
const char* const kLargeIconName = "BEOS:L:STD_ICON";
const char* const kMiniIconName = "BEOS:M:STD_ICON";

// Builds the value byte by byte, so p needs no alignment and the host's byte order does not
// matter: the bytes 01 02 00 00 give 0x201.
uint32 ReadLE32(const uint8* p)
{
	return uint32(p[0]) | (uint32(p[1]) << 8) | (uint32(p[2]) << 16) | (uint32(p[3]) << 24);
}

// Comparing length with size - offset avoids the sum offset + length, which could wrap; the first
// test keeps the subtraction from going below zero. With size 100, offset 90 accepts length 10 and
// refuses 11.
bool Fits(uint64 offset, uint64 length, uint64 size)
{
	return offset <= size && length <= size - offset;
}

// One table row in host byte order. Both offsets count from the start of the block, not from the
// table, and nameLength leaves out the terminator.
struct Entry {
	uint32 type;
	int32 id;
	uint32 nameOffset;
	uint32 nameLength;
	uint32 dataOffset;
	uint32 dataSize;
};

// Checks nothing itself: p must have kEntrySize readable bytes. The field positions here and that
// constant have to change together.
Entry ReadEntry(const uint8* p)
{
	Entry e;
	e.type = ReadLE32(p);
	e.id = int32(ReadLE32(p + 4));
	e.nameOffset = ReadLE32(p + 8);
	e.nameLength = ReadLE32(p + 12);
	e.dataOffset = ReadLE32(p + 16);
	e.dataSize = ReadLE32(p + 20);
	return e;
}

// A function-local static is built on first use, so a registration that runs from a static
// initializer in another source still finds a constructed object.
AppResources& Registered()
{
	static AppResources sResources;
	return sResources;
}

} // namespace

// With a count of 0 both lookups fall through to null. The status sets this state apart from a
// refused block, which reports B_BAD_VALUE.
AppResources::AppResources()
    : fBlock(nullptr), fSize(0), fCount(0), fEntries(nullptr), fColorMap(nullptr),
      fStatus(B_NAME_NOT_FOUND)
{
}

// Delegating first means that each early return below leaves an empty set behind.
AppResources::AppResources(const void* block, size_t size) : AppResources()
{
	const uint8* bytes = static_cast<const uint8*>(block);
	fStatus = B_BAD_VALUE;
	if (bytes == nullptr || size < kHeaderSize || std::memcmp(bytes, kMagic, 4) != 0 ||
	    ReadLE32(bytes + 4) != kFormat)
		return;

	uint32 count = ReadLE32(bytes + 8);
	uint32 colorMap = ReadLE32(bytes + 12);
	// The cast keeps the product in 64 bits even where size_t has 32: 178956971 entries need
	// 4294967304 bytes, which would wrap to 8 and pass.
	if (!Fits(kHeaderSize, uint64(count) * kEntrySize, size))
		return;
	if (colorMap != 0 && !Fits(colorMap, kColorMapSize, size))
		return;

	for (uint32 i = 0; i < count; i++) {
		Entry e = ReadEntry(bytes + kHeaderSize + i * kEntrySize);
		// The bounds test comes first because the next two read the name. Together they ensure
		// that the name ends exactly at nameLength, which lets FindResource use strcmp on it.
		if (!Fits(e.nameOffset, uint64(e.nameLength) + 1, size) ||
		    bytes[e.nameOffset + e.nameLength] != '\0' ||
		    std::memchr(bytes + e.nameOffset, '\0', e.nameLength) != nullptr)
			return;
		if (!Fits(e.dataOffset, e.dataSize, size))
			return;
	}

	fBlock = bytes;
	fSize = size;
	fCount = count;
	fEntries = bytes + kHeaderSize;
	fColorMap = colorMap != 0 ? bytes + colorMap : nullptr;
	fStatus = B_OK;
}

const AppResources& AppResources::Application()
{
	return Registered();
}

void register_app_resources(const void* block, size_t size)
{
	// Replaces the whole set, even by an empty one when the new block is refused. Pointers handed
	// out earlier still refer to the old block.
	Registered() = AppResources(block, size);
}

// Scans in table order, so the first of two equal entries wins. On a miss *size is left untouched,
// and a resource of zero bytes still gives a non-null pointer.
const void* AppResources::FindResource(uint32 type, int32 id, size_t* size) const
{
	for (uint32 i = 0; i < fCount; i++) {
		Entry e = ReadEntry(fEntries + i * kEntrySize);
		if (e.type == type && e.id == id) {
			if (size != nullptr)
				*size = e.dataSize;
			return fBlock + e.dataOffset;
		}
	}
	return nullptr;
}

const void* AppResources::FindResource(uint32 type, const char* name, size_t* size) const
{
	if (name == nullptr)
		return nullptr;
	for (uint32 i = 0; i < fCount; i++) {
		Entry e = ReadEntry(fEntries + i * kEntrySize);
		if (e.type == type &&
		    std::strcmp(reinterpret_cast<const char*>(fBlock + e.nameOffset), name) == 0) {
			if (size != nullptr)
				*size = e.dataSize;
			return fBlock + e.dataOffset;
		}
	}
	return nullptr;
}

uint32 AppResources::AppFlags() const
{
	size_t size = 0;
	const void* data = FindResource(B_APP_FLAGS_TYPE, kAppFlagsName, &size);
	// A resource of the wrong size counts as absent. The value is returned whole, so callers mask
	// it with B_LAUNCH_MASK to get the launch mode.
	if (data == nullptr || size != 4)
		return B_MULTIPLE_LAUNCH;
	return ReadLE32(static_cast<const uint8*>(data));
}

const char* AppResources::Signature() const
{
	size_t size = 0;
	const char* data =
	    static_cast<const char*>(FindResource(B_MIME_STRING_TYPE, kAppSignatureName, &size));
	// Only a terminated text that fits a MIME type buffer counts.
	if (data == nullptr || size == 0 || size > B_MIME_TYPE_LENGTH ||
	    std::memchr(data, '\0', size) == nullptr)
		return nullptr;
	return data;
}

status_t AppResources::GetSignature(char* signature) const
{
	if (signature == nullptr)
		return B_BAD_VALUE;
	const char* found = Signature();
	if (found == nullptr)
		return B_NAME_NOT_FOUND;
	// Signature() found a NUL within the first B_MIME_TYPE_LENGTH bytes, so text and terminator
	// fit a buffer of that size.
	std::strcpy(signature, found);
	return B_OK;
}

status_t AppResources::GetVersionInfo(version_info* info, version_kind kind) const
{
	if (info == nullptr || (kind != B_APP_VERSION_KIND && kind != B_SYSTEM_VERSION_KIND))
		return B_BAD_VALUE;
	size_t size = 0;
	const uint8* data =
	    static_cast<const uint8*>(FindResource(B_VERSION_INFO_TYPE, kAppVersionName, &size));
	// The blocks lie back to back in the order of the enum, so the application's starts at 0 and
	// the system's at 340. A resource of just 340 bytes has no system version.
	size_t offset = size_t(kind) * sizeof(version_info);
	if (data == nullptr || !Fits(offset, sizeof(version_info), size))
		return B_NAME_NOT_FOUND;

	const uint8* block = data + offset;
	info->major = ReadLE32(block);
	info->middle = ReadLE32(block + 4);
	info->minor = ReadLE32(block + 8);
	info->variety = ReadLE32(block + 12);
	info->internal = ReadLE32(block + 16);
	std::memcpy(info->short_info, block + 20, sizeof(info->short_info));
	std::memcpy(info->long_info, block + 20 + sizeof(info->short_info), sizeof(info->long_info));
	// A full field has no terminator of its own; never hand one out unterminated.
	info->short_info[sizeof(info->short_info) - 1] = '\0';
	info->long_info[sizeof(info->long_info) - 1] = '\0';
	return B_OK;
}

const uint8* AppResources::IconBits(icon_size size) const
{
	uint32 type;
	const char* name;
	if (size == B_LARGE_ICON) {
		type = B_LARGE_ICON_TYPE;
		name = kLargeIconName;
	} else if (size == B_MINI_ICON) {
		type = B_MINI_ICON_TYPE;
		name = kMiniIconName;
	} else
		return nullptr;

	size_t found = 0;
	const void* data = FindResource(type, name, &found);
	// The enum value is the edge length, so a large icon must have 1024 bytes and a mini icon 256.
	// GetIcon relies on this when it walks the pixels.
	if (data == nullptr || found != size_t(size) * size_t(size))
		return nullptr;
	return static_cast<const uint8*>(data);
}

bool AppResources::ColorAt(uint8 index, uint8 rgba[4]) const
{
	if (fColorMap == nullptr)
		return false;
	// The largest index, 255, starts at byte 1020, so the four bytes stay inside the 1024-byte
	// map.
	std::memcpy(rgba, fColorMap + size_t(index) * 4, 4);
	if (index == B_TRANSPARENT_INDEX)
		rgba[3] = 0;
	return true;
}

status_t AppResources::GetIcon(icon_size size, uint8* rgba) const
{
	if (rgba == nullptr)
		return B_BAD_VALUE;
	const uint8* bits = IconBits(size);
	// Testing the map here lets the loop ignore what ColorAt returns, and rgba stays untouched on
	// failure.
	if (bits == nullptr || fColorMap == nullptr)
		return B_NAME_NOT_FOUND;
	size_t pixels = size_t(size) * size_t(size);
	for (size_t i = 0; i < pixels; i++)
		ColorAt(bits[i], rgba + i * 4);
	return B_OK;
}
