/*
 * Implements polling with a deadline, temporary directories, file helpers and the event list
 * shared between threads. Recorder guards its list with a mutex, and its waiting is built on the
 * polling.
 */
#include "TestSupport.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

bool WaitUntil(const std::function<bool()>& condition, int timeoutMilliseconds)
{
	auto deadline =
	    std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
	while (!condition()) {
		// One last check, as the condition may have come true since the loop tested it.
		if (std::chrono::steady_clock::now() > deadline)
			return condition();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}

TempDir::TempDir()
{
	std::string pattern = (std::filesystem::temp_directory_path() / "korvane-core-XXXXXX").string();
	// mkdtemp replaces the X characters in place, so pattern then holds the real path.
	if (mkdtemp(pattern.data()) == nullptr)
		std::abort();
	fPath = pattern;
}

TempDir::~TempDir()
{
	// With an error code, a failed removal does not throw out of the destructor.
	std::error_code ignored;
	std::filesystem::remove_all(fPath, ignored);
}

void WriteFile(const std::string& path, const std::string& content)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out << content;
}

std::string ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream content;
	content << in.rdbuf();
	return content.str();
}

bool FileExists(const std::string& path)
{
	return std::filesystem::exists(path);
}

void Recorder::Add(const std::string& event)
{
	std::lock_guard<std::mutex> lock(fLock);
	fEvents.push_back(event);
}

std::vector<std::string> Recorder::Events() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fEvents;
}

size_t Recorder::Count() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fEvents.size();
}

bool Recorder::WaitForCount(size_t count) const
{
	// Count() takes the lock for each poll only, so other threads can add events in between.
	return WaitUntil([&] { return Count() >= count; });
}
