/*
 * Provides thread calls with numeric ids on top of detached standard threads. A spawned thread
 * blocks in Body until resume_thread or wait_for_thread sets its record running; when its function
 * returns, the record keeps the result until a waiter collects it and erases the entry. A thread
 * not spawned here gets a record the first time it asks for its own id. State changes are made
 * under the registry lock and announced through the record's condition variable.
 */
#include "OS.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace
{

enum class State { kSuspended, kRunning, kEnded };

// Shared ownership keeps a record alive for its thread and for waiters after it has left the
// registry.
struct ThreadRecord {
	thread_id id = 0;
	std::string name;
	int32 priority = B_NORMAL_PRIORITY;
	thread_func func = nullptr;
	void* data = nullptr;
	State state = State::kSuspended;
	status_t result = B_OK;
	// Threads the platform adopted (the main thread, the display's) have no
	// function and never end for the registry.
	bool adopted = false;
	// Signals both the start and the end. Always waited on with RegistryLock().
	std::condition_variable changed;
};

// One lock guards the registry and every record's mutable fields; thread
// calls are rare, so contention does not matter.
// Never destroyed: threads may end after static destruction at exit.
std::mutex& RegistryLock()
{
	static std::mutex* lock = new std::mutex;
	return *lock;
}

std::map<thread_id, std::shared_ptr<ThreadRecord>>& Registry()
{
	static auto* threads = new std::map<thread_id, std::shared_ptr<ThreadRecord>>;
	return *threads;
}

// Guarded by RegistryLock(). Ids start at 1, which leaves 0 to mean that a thread has no id yet.
thread_id gNextId = 1;
thread_local thread_id tCurrent = 0;

// An adopted thread leaves the registry when it ends.
struct Adoption {
	thread_id id = 0;
	~Adoption()
	{
		// Spawned threads get tCurrent from Body and are never adopted, so their id here stays 0
		// and their entry remains for a waiter.
		if (id == 0)
			return;
		std::lock_guard<std::mutex> lock(RegistryLock());
		Registry().erase(id);
	}
};
thread_local Adoption tAdoption;

// The host allows 15 characters; the registry keeps the whole name.
void SetHostName(const std::string& name)
{
	std::string cut = name.substr(0, 15);
	pthread_setname_np(pthread_self(), cut.c_str());
}

void Body(std::shared_ptr<ThreadRecord> record)
{
	thread_func func;
	void* data;
	{
		std::unique_lock<std::mutex> lock(RegistryLock());
		// The state is tested before sleeping, so a resume that came before this thread got here
		// is not lost.
		record->changed.wait(lock, [&] { return record->state != State::kSuspended; });
		func = record->func;
		data = record->data;
		tCurrent = record->id;
		SetHostName(record->name);
	}
	// Runs without the lock, so the function can use the calls in this file. It must not throw: an
	// exception leaving a thread's function ends the process.
	status_t result = func(data);
	std::lock_guard<std::mutex> lock(RegistryLock());
	// The result is stored before the state changes, under the same lock, so a waiter that sees
	// kEnded reads the final value.
	record->result = result;
	record->state = State::kEnded;
	record->changed.notify_all();
}

// The caller must hold RegistryLock(). The returned pointer stays valid even if the entry is
// erased later.
std::shared_ptr<ThreadRecord> Lookup(thread_id thread)
{
	auto& threads = Registry();
	auto it = threads.find(thread);
	return it == threads.end() ? nullptr : it->second;
}

} // namespace

thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data)
{
	if (func == nullptr)
		return B_BAD_VALUE;
	auto record = std::make_shared<ThreadRecord>();
	record->name = name != nullptr ? name : "";
	// A priority outside the range is set to the nearer bound and recorded for get_thread_info.
	record->priority = std::clamp<int32>(priority, 0, B_REAL_TIME_PRIORITY);
	record->func = func;
	record->data = data;
	{
		// The entry exists before the thread starts, so Body finds its id set.
		std::lock_guard<std::mutex> lock(RegistryLock());
		record->id = gNextId++;
		Registry()[record->id] = record;
	}
	try {
		// Nobody joins the thread; its end is known through the record alone.
		std::thread(Body, record).detach();
	} catch (const std::system_error&) {
		// No thread came to be, so the entry is taken back. Its id is not used again.
		std::lock_guard<std::mutex> lock(RegistryLock());
		Registry().erase(record->id);
		return B_NO_MORE_THREADS;
	}
	return record->id;
}

status_t resume_thread(thread_id thread)
{
	std::lock_guard<std::mutex> lock(RegistryLock());
	auto record = Lookup(thread);
	// An ended thread counts as unknown even while its record waits to be collected; one already
	// running gives B_BAD_THREAD_STATE instead.
	if (record == nullptr || record->state == State::kEnded)
		return B_BAD_THREAD_ID;
	if (record->state != State::kSuspended)
		return B_BAD_THREAD_STATE;
	record->state = State::kRunning;
	record->changed.notify_all();
	return B_OK;
}

status_t wait_for_thread(thread_id thread, status_t* exitValue)
{
	// A thread waiting for itself would never wake. This test must come before the lock is taken,
	// because find_thread may take the same non-recursive lock to adopt the caller.
	if (thread == find_thread(nullptr))
		return B_BAD_THREAD_ID;
	std::unique_lock<std::mutex> lock(RegistryLock());
	auto record = Lookup(thread);
	if (record == nullptr || record->adopted)
		return B_BAD_THREAD_ID;
	// Waiting also starts a suspended thread; otherwise the wait below might never end.
	if (record->state == State::kSuspended) {
		record->state = State::kRunning;
		record->changed.notify_all();
	}
	record->changed.wait(lock, [&] { return record->state == State::kEnded; });
	if (exitValue != nullptr)
		*exitValue = record->result;
	// The result can be collected until the entry goes: threads already waiting still hold the
	// record, but a later call gets B_BAD_THREAD_ID.
	Registry().erase(thread);
	return B_OK;
}

status_t snooze(bigtime_t microseconds)
{
	if (microseconds > 0)
		std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
	return B_OK;
}

bigtime_t system_time()
{
	using namespace std::chrono;
	// The steady clock does not follow changes to the wall clock, so use the value for intervals,
	// not dates.
	return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

thread_id find_thread(const char* name)
{
	// tCurrent belongs to the calling thread: no lock for the common ask.
	if (name == nullptr && tCurrent != 0)
		return tCurrent;
	std::lock_guard<std::mutex> lock(RegistryLock());
	if (name == nullptr) {
		if (tCurrent == 0) {
			auto record = std::make_shared<ThreadRecord>();
			record->id = gNextId++;
			record->adopted = true;
			record->state = State::kRunning;
			// Room for the host's 15 characters and the closing NUL.
			char hostName[16] = {};
			pthread_getname_np(pthread_self(), hostName, sizeof(hostName));
			record->name = hostName;
			Registry()[record->id] = record;
			tCurrent = record->id;
			// Arms the destructor that removes the entry when this thread ends.
			tAdoption.id = record->id;
		}
		return tCurrent;
	}
	// The map is ordered by id, so among equal names the earliest thread still alive wins.
	// Suspended threads are found too.
	for (auto& [id, record] : Registry()) {
		if (record->state != State::kEnded && record->name == name)
			return id;
	}
	return B_NAME_NOT_FOUND;
}

status_t get_thread_info(thread_id thread, thread_info* info)
{
	if (info == nullptr)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> lock(RegistryLock());
	auto record = Lookup(thread);
	if (record == nullptr || record->state == State::kEnded)
		return B_BAD_THREAD_ID;
	info->thread = record->id;
	// Zeroing the field and copying one byte less than its size keeps the name terminated; a
	// longer one is cut.
	std::memset(info->name, 0, sizeof(info->name));
	std::strncpy(info->name, record->name.c_str(), sizeof(info->name) - 1);
	info->priority = record->priority;
	info->state = record->state == State::kSuspended ? B_THREAD_SUSPENDED : B_THREAD_RUNNING;
	return B_OK;
}
