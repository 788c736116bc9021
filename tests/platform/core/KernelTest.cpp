/*
 * Exercises the Be thread calls: a spawned thread starts suspended, runs once it is resumed or
 * waited for, and gives its return value to the waiter, after which its id is no longer valid. The
 * thread functions report through a shared counter or a struct on the test's stack, so each test
 * waits for its thread before reading the result or returning.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstring>
#include <string>

#include "OS.h"

namespace
{

std::atomic<int> gRuns{0};

// The data pointer carries a plain number that becomes the exit status: 42 passed in comes out of
// wait_for_thread as 42.
status_t CountRun(void* data)
{
	++gRuns;
	return static_cast<status_t>(reinterpret_cast<intptr_t>(data));
}

// Filled in by the thread itself, to compare its own view with what the spawner sees.
struct Names {
	thread_id self = 0;
	char host[32] = {};
};

status_t ReportNames(void* data)
{
	auto* names = static_cast<Names*>(data);
	names->self = find_thread(nullptr);
	pthread_getname_np(pthread_self(), names->host, sizeof(names->host));
	return B_OK;
}

} // namespace

TEST(Kernel, SpawnedThreadWaitsSuspendedUntilResumed)
{
	// The counter is shared by the tests in this file, so it is reset before it is checked.
	gRuns = 0;
	thread_id thread =
	    spawn_thread(CountRun, "counter", B_NORMAL_PRIORITY, reinterpret_cast<void*>(intptr_t(42)));
	ASSERT_GT(thread, 0);
	thread_info info;
	ASSERT_EQ(get_thread_info(thread, &info), B_OK);
	EXPECT_EQ(info.state, B_THREAD_SUSPENDED);
	EXPECT_EQ(gRuns.load(), 0);

	ASSERT_EQ(resume_thread(thread), B_OK);
	status_t result = 0;
	ASSERT_EQ(wait_for_thread(thread, &result), B_OK);
	EXPECT_EQ(result, 42);
	EXPECT_EQ(gRuns.load(), 1);
	// Ended and waited for: the id is gone.
	EXPECT_EQ(wait_for_thread(thread, &result), B_BAD_THREAD_ID);
	EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_ID);
}

TEST(Kernel, LongNameIsKeptWholeWhileTheHostNameIsCut)
{
	Names names;
	const char* name = "Korvane: Track Listing";
	thread_id thread = spawn_thread(ReportNames, name, 10, &names);
	ASSERT_GT(thread, 0);
	thread_info info;
	// The thread is still suspended, so it cannot end and lose its entry while these checks run.
	ASSERT_EQ(get_thread_info(thread, &info), B_OK);
	EXPECT_STREQ(info.name, name);
	EXPECT_EQ(info.priority, 10);
	EXPECT_EQ(find_thread(name), thread);

	ASSERT_EQ(resume_thread(thread), B_OK);
	ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
	EXPECT_EQ(names.self, thread);
	// Linux keeps 15 characters of a thread name and a terminating null, which leaves "Korvane:
	// Track " here.
	EXPECT_STREQ(names.host, std::string(name).substr(0, 15).c_str());
	EXPECT_EQ(find_thread(name), B_NAME_NOT_FOUND);
}

TEST(Kernel, WaitingForASuspendedThreadStartsIt)
{
	gRuns = 0;
	thread_id thread = spawn_thread(CountRun, "never resumed", B_LOW_PRIORITY, nullptr);
	ASSERT_GT(thread, 0);
	ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
	EXPECT_EQ(gRuns.load(), 1);
}

TEST(Kernel, Refusals)
{
	EXPECT_EQ(spawn_thread(nullptr, "none", B_NORMAL_PRIORITY, nullptr), B_BAD_VALUE);
	// A thread waiting for itself would never return, so the call must refuse.
	EXPECT_EQ(wait_for_thread(find_thread(nullptr), nullptr), B_BAD_THREAD_ID);
	EXPECT_EQ(resume_thread(987654), B_BAD_THREAD_ID);

	thread_id thread = spawn_thread(CountRun, "twice", B_NORMAL_PRIORITY, nullptr);
	ASSERT_EQ(resume_thread(thread), B_OK);
	status_t again = resume_thread(thread);
	// Still running, or already ended.
	EXPECT_TRUE(again == B_BAD_THREAD_STATE || again == B_BAD_THREAD_ID) << again;
	EXPECT_EQ(wait_for_thread(thread, nullptr), B_OK);
}

TEST(Kernel, PriorityIsClampedAndTheCurrentIdIsStable)
{
	thread_id thread = spawn_thread(CountRun, "clamped", 500, nullptr);
	thread_info info;
	ASSERT_EQ(get_thread_info(thread, &info), B_OK);
	EXPECT_EQ(info.priority, B_REAL_TIME_PRIORITY);
	// Waiting also starts the suspended thread, so none is left behind.
	ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);

	thread_id self = find_thread(nullptr);
	EXPECT_GT(self, 0);
	EXPECT_EQ(find_thread(nullptr), self);
}
