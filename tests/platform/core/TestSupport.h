#ifndef KORVANE_TESTS_PLATFORM_CORE_TEST_SUPPORT_H
#define KORVANE_TESTS_PLATFORM_CORE_TEST_SUPPORT_H

#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Polls condition until it holds or a generous deadline passes; the result
// of the last poll.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMilliseconds = 20000);

// A directory of its own under the temporary directory, removed with its
// contents at the end.
class TempDir
{
public:
	TempDir();
	~TempDir();
	const std::string& Path() const { return fPath; }
	// Path of a file in the directory.
	std::string File(const char* name) const { return fPath + "/" + name; }

	TempDir(const TempDir&) = delete;
	TempDir& operator=(const TempDir&) = delete;

private:
	std::string fPath;
};

void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// Events seen by handlers on other threads, in the order they happened.
class Recorder
{
public:
	void Add(const std::string& event);
	std::vector<std::string> Events() const;
	size_t Count() const;
	bool WaitForCount(size_t count) const;

private:
	mutable std::mutex fLock;
	std::vector<std::string> fEvents;
};

#endif
