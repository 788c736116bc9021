#ifndef KORVANE_PLATFORM_SUPPORT_DEFS_H
#define KORVANE_PLATFORM_SUPPORT_DEFS_H

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

// The fixed-size integer names and status codes the kits speak in.
typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

typedef int32 status_t;
typedef int64 bigtime_t;

enum : status_t {
	B_OK = 0,
	B_ERROR = -1,
	B_NO_MEMORY = -2147483647 - 1,
	B_BAD_VALUE = B_NO_MEMORY + 5,
	B_TIMED_OUT = B_NO_MEMORY + 9,
	B_BAD_INDEX = B_NO_MEMORY + 13,
	B_NAME_NOT_FOUND = B_NO_MEMORY + 15,
	B_BAD_THREAD_ID = B_NO_MEMORY + 0x1000,
	B_BAD_PORT_ID = B_NO_MEMORY + 0xD00,
	B_WOULD_BLOCK = B_NO_MEMORY + 11,
	B_IO_ERROR = B_NO_MEMORY + 1,
	B_PERMISSION_DENIED = B_NO_MEMORY + 2,
	B_BAD_TYPE = B_NO_MEMORY + 4,
	B_MISMATCHED_VALUES = B_NO_MEMORY + 6,
	B_INTERRUPTED = B_NO_MEMORY + 10,
	B_BUSY = B_NO_MEMORY + 14,
	B_NOT_ALLOWED = B_NO_MEMORY + 16,
	B_NO_INIT = B_NO_MEMORY + 20,
	B_ALREADY_RUNNING = B_NO_MEMORY + 21,
	B_UNSUPPORTED = B_NO_MEMORY + 22,
	B_BAD_THREAD_STATE = B_NO_MEMORY + 0x1001,
	B_NO_MORE_THREADS = B_NO_MEMORY + 0x1002,
	B_FILE_ERROR = B_NO_MEMORY + 0x6000,
	B_ENTRY_NOT_FOUND = B_NO_MEMORY + 0x6003,
	B_NAME_TOO_LONG = B_NO_MEMORY + 0x6004,
	B_IS_A_DIRECTORY = B_NO_MEMORY + 0x6009,
};

#endif
