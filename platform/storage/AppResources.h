#ifndef KORVANE_PLATFORM_APP_RESOURCES_H
#define KORVANE_PLATFORM_APP_RESOURCES_H

#include <cstddef>

#include "SupportDefs.h"

// The application's resources: typed, numbered and named blocks of bytes
// that the build compiles into the executable (icons, signature, version,
// launch flags). The executable registers its block before main runs;
// AppResources::Application() then reads it. Nothing here allocates or
// needs a display, so any thread may ask at any time.

// Launch flags, as stored in the 'APPF' resource.
enum : uint32 {
	B_SINGLE_LAUNCH = 0x0,
	B_MULTIPLE_LAUNCH = 0x1,
	B_EXCLUSIVE_LAUNCH = 0x2,
	B_LAUNCH_MASK = 0x3,
	B_BACKGROUND_APP = 0x4,
	B_ARGV_ONLY = 0x8,
};

// Four-character type codes without multi-character literals.
constexpr uint32 ResourceTypeCode(const char (&code)[5])
{
	return (uint32(uint8(code[0])) << 24) | (uint32(uint8(code[1])) << 16) |
	       (uint32(uint8(code[2])) << 8) | uint32(uint8(code[3]));
}

constexpr uint32 B_LARGE_ICON_TYPE = ResourceTypeCode("ICON");
constexpr uint32 B_MINI_ICON_TYPE = ResourceTypeCode("MICN");
constexpr uint32 B_MESSAGE_TYPE = ResourceTypeCode("MSGG");
constexpr uint32 B_MIME_STRING_TYPE = ResourceTypeCode("MIMS");
constexpr uint32 B_VERSION_INFO_TYPE = ResourceTypeCode("APPV");
constexpr uint32 B_APP_FLAGS_TYPE = ResourceTypeCode("APPF");

// Icon edge lengths in pixels; an icon is one colour-map index a pixel.
enum icon_size : int32 {
	B_MINI_ICON = 16,
	B_LARGE_ICON = 32,
};

// The colour-map index that stands for a transparent pixel.
constexpr uint8 B_TRANSPARENT_INDEX = 0xff;

constexpr size_t B_MIME_TYPE_LENGTH = 256;

// Version variety.
enum : uint32 {
	B_DEVELOPMENT_VERSION = 0,
	B_ALPHA_VERSION,
	B_BETA_VERSION,
	B_GAMMA_VERSION,
	B_GOLDEN_MASTER_VERSION,
	B_FINAL_VERSION,
};

// One block of the 'APPV' resource; the resource holds the application's
// block followed by the system's.
struct version_info {
	uint32 major;
	uint32 middle;
	uint32 minor;
	uint32 variety;
	uint32 internal;
	char short_info[64];
	char long_info[256];
};
static_assert(sizeof(version_info) == 340, "the stored layout of a version block");

enum version_kind : int32 {
	B_APP_VERSION_KIND = 0,
	B_SYSTEM_VERSION_KIND = 1,
};

class AppResources
{
public:
	// A view of a compiled resource block; the bytes must outlive the
	// object. A block that does not check out gives an empty set, and
	// InitCheck() says why.
	AppResources(const void* block, size_t size);
	AppResources();

	// The resources registered by the executable; an empty set when it
	// registered none.
	static const AppResources& Application();

	status_t InitCheck() const { return fStatus; }

	int32 CountResources() const { return int32(fCount); }

	// The bytes of a resource, or null when there is none; *size (when given)
	// receives its length.
	const void* FindResource(uint32 type, int32 id, size_t* size = nullptr) const;
	const void* FindResource(uint32 type, const char* name, size_t* size = nullptr) const;

	// The launch flags; B_MULTIPLE_LAUNCH when there is no 'APPF' resource.
	uint32 AppFlags() const;
	// The 'MIMS' "BEOS:APP_SIG" signature, or null.
	const char* Signature() const;
	// Copies the signature into a buffer of B_MIME_TYPE_LENGTH bytes.
	status_t GetSignature(char* signature) const;
	status_t GetVersionInfo(version_info* info, version_kind kind) const;

	// The raw colour-map indexes of the icon, size * size bytes, or null.
	const uint8* IconBits(icon_size size) const;
	// The icon as RGBA, 4 bytes a pixel, row by row, through the block's
	// colour map (the transparent index has alpha 0). rgba holds
	// size * size * 4 bytes.
	status_t GetIcon(icon_size size, uint8* rgba) const;
	// The RGBA colour of a colour-map index; false when the block has no map.
	bool ColorAt(uint8 index, uint8 rgba[4]) const;

private:
	const uint8* fBlock;
	size_t fSize;
	uint32 fCount;
	const uint8* fEntries;
	const uint8* fColorMap;
	status_t fStatus;
};

// Called by the executable's generated resource source before main runs.
// The block must stay valid for the life of the process; a second call
// replaces the first.
void register_app_resources(const void* block, size_t size);

#endif
