/*
 * Checks BFile against real files in a temporary directory, and HostPath's translation of Be paths
 * into host paths. The file tests cover what each open mode permits, how reads end and which error
 * each bad open gives. The path tests set HOME and XDG_CONFIG_HOME through a scoped object, as the
 * translation depends on both, and the last one opens a file by its Be path to show that BFile
 * applies the translation itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "File.h"
#include "HostPath.h"
#include "CoreFixture.h"

namespace
{

// Sets an environment variable for one test and puts the old value back.
class EnvironmentVariable
{
public:
	// A null value removes the variable, which is a different case from an empty one. The old
	// value is copied before setenv or unsetenv runs, since either may invalidate the pointer from
	// getenv.
	EnvironmentVariable(const char* name, const char* value) : fName(name)
	{
		const char* old = std::getenv(name);
		fHad = old != nullptr;
		if (fHad)
			fOld = old;
		if (value != nullptr)
			setenv(name, value, 1);
		else
			unsetenv(name);
	}
	~EnvironmentVariable()
	{
		// fHad tells a variable that was empty from one that was not set; fOld is empty for both.
		if (fHad)
			setenv(fName.c_str(), fOld.c_str(), 1);
		else
			unsetenv(fName.c_str());
	}

private:
	std::string fName;
	std::string fOld;
	bool fHad;
};

} // namespace

TEST(File, WriteOnlyNeitherCreatesNorTruncates)
{
	TempDir dir;
	std::string missing = dir.File("missing.settings");
	BFile file;
	EXPECT_EQ(file.SetTo(missing.c_str(), B_WRITE_ONLY), B_ENTRY_NOT_FOUND);
	EXPECT_NE(file.InitCheck(), B_OK);
	EXPECT_FALSE(FileExists(missing));

	std::string path = dir.File("old.settings");
	// The new text is shorter than the old, so truncation would show: writing 250 bytes over 300
	// must leave the last 50 'o's.
	std::string old(300, 'o');
	WriteFile(path, old);
	ASSERT_EQ(file.SetTo(path.c_str(), B_WRITE_ONLY), B_OK);
	std::string text(250, 'n');
	EXPECT_EQ(file.Write(text.data(), text.size()), 250);
	char byte;
	EXPECT_EQ(file.Read(&byte, 1), B_NOT_ALLOWED);
	file.Unset();
	EXPECT_EQ(file.InitCheck(), B_NO_INIT);
	EXPECT_EQ(ReadFile(path), text + std::string(50, 'o'));
}

TEST(File, ReadOnlyReadsTheWholeFile)
{
	TempDir dir;
	std::string path = dir.File("a");
	WriteFile(path, "Control Left: 30.00\n");
	BFile file(path.c_str(), B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	off_t size = -1;
	ASSERT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 20);
	// Larger than the file, so the first read comes back short with 20 and the next reports the
	// end with 0.
	std::string buffer(64, '\0');
	EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 20);
	EXPECT_EQ(buffer.substr(0, 20), "Control Left: 30.00\n");
	EXPECT_EQ(file.Read(buffer.data(), buffer.size()), 0);
	EXPECT_EQ(file.Write("x", 1), B_NOT_ALLOWED);

	file.Unset();
	EXPECT_EQ(file.Read(buffer.data(), 1), B_NO_INIT);
	EXPECT_EQ(file.GetSize(&size), B_NO_INIT);
}

TEST(File, OpenFailures)
{
	TempDir dir;
	BFile file;
	EXPECT_EQ(file.SetTo(dir.Path().c_str(), B_READ_ONLY), B_IS_A_DIRECTORY);
	EXPECT_EQ(file.SetTo(dir.Path().c_str(), B_WRITE_ONLY), B_IS_A_DIRECTORY);
	EXPECT_EQ(file.SetTo(nullptr, B_READ_ONLY), B_BAD_VALUE);
	EXPECT_EQ(file.SetTo(dir.File("none").c_str(), B_READ_ONLY), B_ENTRY_NOT_FOUND);
	off_t size;
	EXPECT_NE(file.GetSize(&size), B_OK);
}

TEST(HostPath, BePathsMapOntoTheHome)
{
	struct Case {
		const char* home;
		const char* config;
		const char* bePath;
		const char* expected;
	};
	// Prefixes match only at a path boundary: "settingsx" is mapped as an ordinary name in the
	// home, and "homework" is left alone. An unset, empty or relative XDG_CONFIG_HOME gives way to
	// ".config" in the home, and a home of "/" adds no second slash.
	const Case cases[] = {
	    {"/h/u", "/c/u", "/boot/home/config/settings/Korvane.settings", "/c/u/Korvane.settings"},
	    {"/h/u", nullptr, "/boot/home/config/settings/Korvane.settings",
	     "/h/u/.config/Korvane.settings"},
	    {"/h/u", "", "/boot/home/config/settings", "/h/u/.config"},
	    {"/h/u", "relative", "/boot/home/config/settings/x", "/h/u/.config/x"},
	    {"/h/u", "/c/u", "/boot/home/config/settingsx", "/h/u/config/settingsx"},
	    {"/h/u", "/c/u", "/boot/home", "/h/u"},
	    {"/h/u", "/c/u", "/boot/home/notes", "/h/u/notes"},
	    {"/h/u", "/c/u", "/boot/homework", "/boot/homework"},
	    {"/h/u", "/c/u", "/dev/bus/usb/001/002", "/dev/bus/usb/001/002"},
	    {"/", nullptr, "/boot/home/config/settings/a", "/.config/a"},
	};
	for (const Case& c : cases) {
		// Both objects end with each pass, so no case sees the values of the one before.
		EnvironmentVariable home("HOME", c.home);
		EnvironmentVariable config("XDG_CONFIG_HOME", c.config);
		EXPECT_STREQ(HostPath(c.bePath).String(), c.expected) << c.bePath;
	}
}

TEST(HostPath, FilesOpenThroughTheirBePath)
{
	TempDir dir;
	EnvironmentVariable config("XDG_CONFIG_HOME", dir.Path().c_str());
	WriteFile(dir.File("Korvane.settings"), "SaveWindow: true\n");
	BFile file("/boot/home/config/settings/Korvane.settings", B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	off_t size = 0;
	ASSERT_EQ(file.GetSize(&size), B_OK);
	EXPECT_EQ(size, 17);
}
