#ifndef KORVANE_TESTS_SUPPORT_TEMP_DIR_H
#define KORVANE_TESTS_SUPPORT_TEMP_DIR_H

#include <string>

namespace ktest
{

// A folder of its own under the temporary folder (the test main's private
// one), removed with its contents at the end unless kept.
class TempDir
{
public:
	TempDir();
	~TempDir();

	const std::string& Path() const { return fPath; }
	// The path of a file in the folder.
	std::string File(const char* name) const { return fPath + "/" + name; }
	// Leaves the folder in place: for files that outlive the object (they
	// go with the test main's folder).
	void Keep() { fKeep = true; }

	TempDir(const TempDir&) = delete;
	TempDir& operator=(const TempDir&) = delete;

private:
	std::string fPath;
	bool fKeep = false;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
bool FileExists(const std::string& path);

} // namespace ktest

#endif
