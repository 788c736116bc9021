#ifndef KORVANE_PLATFORM_OS_H
#define KORVANE_PLATFORM_OS_H

#include <cstddef>

#include "SupportDefs.h"

// Kernel thread calls. Threads are host threads with a small registry of
// their own: ids are positive and never reused within a process, and each
// thread keeps its whole name (the host cuts names at 15 characters; the
// registry does not).

typedef int32 thread_id;
typedef status_t (*thread_func)(void* data);

enum : int32 {
	B_LOW_PRIORITY = 5,
	B_NORMAL_PRIORITY = 10,
	B_DISPLAY_PRIORITY = 15,
	B_URGENT_DISPLAY_PRIORITY = 20,
	B_REAL_TIME_DISPLAY_PRIORITY = 100,
	B_URGENT_PRIORITY = 110,
	B_REAL_TIME_PRIORITY = 120,
};

constexpr bigtime_t B_INFINITE_TIMEOUT = INT64_MAX;

// Room for a thread name in thread_info, terminator included.
constexpr size_t B_OS_NAME_LENGTH = 64;

enum thread_state : int32 {
	B_THREAD_RUNNING = 1,
	B_THREAD_SUSPENDED = 5,
};

struct thread_info {
	thread_id thread;
	char name[B_OS_NAME_LENGTH];
	int32 priority;
	thread_state state;
};

// Makes a thread that runs func(data) once resumed; it starts suspended.
// Returns its id (> 0), B_BAD_VALUE for a null function, or
// B_NO_MORE_THREADS when the host cannot make one. The priority is kept
// (clamped to 0..120) and reported; the host scheduler is not asked.
thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data);

// Starts a suspended thread. B_BAD_THREAD_ID for an unknown or ended
// thread, B_BAD_THREAD_STATE for one that already runs.
status_t resume_thread(thread_id thread);

// Blocks until the thread has ended and stores its result in *exitValue
// (when given). A thread that is still suspended is resumed first. A
// thread can be waited for while it runs or once after it has ended;
// B_BAD_THREAD_ID otherwise, and for the calling thread itself.
status_t wait_for_thread(thread_id thread, status_t* exitValue);

// Sleeps for the given number of microseconds (none for 0 or less).
status_t snooze(bigtime_t microseconds);

// Microseconds on a steady clock since an arbitrary start.
bigtime_t system_time();

// With a null name: the calling thread's id (a thread not made by
// spawn_thread, such as the main thread, is given an id on its first
// call). Otherwise the first live thread of that name, or
// B_NAME_NOT_FOUND.
thread_id find_thread(const char* name);

// The thread's id, whole name (cut only at B_OS_NAME_LENGTH - 1), priority
// and state. B_BAD_THREAD_ID for an unknown or ended thread.
status_t get_thread_info(thread_id thread, thread_info* info);

#endif
