/*
 * Turns Be paths into host paths by swapping a known prefix for a directory taken from the
 * environment. After decides whether a prefix applies and yields the remainder, which HostPath
 * appends to the result of Home or ConfigHome.
 */
#include "HostPath.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// The rest of path after prefix when prefix is a whole-component prefix
// of it ("" or "/..."), else null.
const char* After(const char* path, const char* prefix)
{
	size_t length = std::strlen(prefix);
	if (std::strncmp(path, prefix, length) != 0)
		return nullptr;
	const char* rest = path + length;
	return (*rest == '\0' || *rest == '/') ? rest : nullptr;
}

// An empty HOME counts as unset. The password entry of the real user id comes next, and "/" is the
// last resort.
std::string Home()
{
	const char* home = std::getenv("HOME");
	if (home != nullptr && home[0] != '\0')
		return home;
	struct passwd entry;
	struct passwd* found = nullptr;
	char buffer[4096];
	if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found != nullptr &&
	    found->pw_dir != nullptr)
		return found->pw_dir;
	return "/";
}

std::string ConfigHome()
{
	// The base directory specification ignores relative values.
	const char* config = std::getenv("XDG_CONFIG_HOME");
	if (config != nullptr && config[0] == '/')
		return config;
	std::string home = Home();
	// Avoids a double slash: a home of "/" gives "/.config".
	if (home.empty() || home.back() != '/')
		home += '/';
	return home + ".config";
}

} // namespace

BString HostPath(const char* bePath)
{
	if (bePath == nullptr)
		return BString();
	// Must come before the "/boot/home" test, which also matches these paths and would bypass
	// XDG_CONFIG_HOME.
	if (const char* rest = After(bePath, "/boot/home/config/settings"))
		return BString((ConfigHome() + rest).c_str());
	if (const char* rest = After(bePath, "/boot/home"))
		return BString((Home() + rest).c_str());
	return BString(bePath);
}
