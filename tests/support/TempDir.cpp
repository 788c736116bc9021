/*
 * Gives tests a uniquely named scratch folder and whole-file helpers. Only failing to make the
 * folder stops the program; file errors go unreported, so a missing file reads as empty text.
 */
#include "TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ktest
{

TempDir::TempDir()
{
	std::error_code error;
	std::filesystem::path base = std::filesystem::temp_directory_path(error);
	std::string pattern = ((error ? std::filesystem::path(".") : base) / "korvane-XXXXXX").string();
	// mkdtemp fills in the X's in place, so pattern holds the real path afterwards.
	if (mkdtemp(pattern.data()) == nullptr) {
		perror("mkdtemp");
		abort();
	}
	fPath = pattern;
}

TempDir::~TempDir()
{
	if (fKeep)
		return;
	std::error_code ignored;
	std::filesystem::remove_all(fPath, ignored);
}

std::string ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

void WriteFile(const std::string& path, const std::string& content)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out << content;
}

bool FileExists(const std::string& path)
{
	std::error_code ignored;
	return std::filesystem::exists(path, ignored);
}

} // namespace ktest
