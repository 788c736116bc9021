#ifndef KORVANE_PLATFORM_STORAGE_DEFS_H
#define KORVANE_PLATFORM_STORAGE_DEFS_H

#include "SupportDefs.h"

// Open modes of BFile: one access mode, optionally combined with flags.
enum : uint32 {
	B_READ_ONLY = 0,
	B_WRITE_ONLY = 1,
	B_READ_WRITE = 2,
	B_ACCESS_MODE_MASK = 3,
	// Create the file when it does not exist.
	B_CREATE_FILE = 0x0200,
	// Truncate the file to size 0.
	B_ERASE_FILE = 0x0400,
	// With B_CREATE_FILE: fail when the file exists.
	B_FAIL_IF_EXISTS = 0x0800,
	// Every write goes to the end.
	B_OPEN_AT_END = 0x1000,
};

constexpr size_t B_PATH_NAME_LENGTH = 1024;
constexpr size_t B_FILE_NAME_LENGTH = 256;

#endif
