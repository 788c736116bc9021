#ifndef KORVANE_TESTS_PLATFORM_CORE_FIXTURE_H
#define KORVANE_TESTS_PLATFORM_CORE_FIXTURE_H

#include <mutex>
#include <string>
#include <vector>

#include "TempDir.h"
#include "Wait.h"

using ktest::FileExists;
using ktest::ReadFile;
using ktest::TempDir;
using ktest::WaitFor;
using ktest::WriteFile;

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
