/*
 * Gives the storage code its open-mode values and its path and name sizes.
 */
#ifndef KORVANE_PLATFORM_STORAGE_DEFS_H
#define KORVANE_PLATFORM_STORAGE_DEFS_H

#include "SupportDefs.h"

// Open modes of BFile.
enum : uint32 {
	B_READ_ONLY = 0,
	B_WRITE_ONLY = 1,
};

constexpr size_t B_PATH_NAME_LENGTH = 1024;
constexpr size_t B_FILE_NAME_LENGTH = 256;

#endif
