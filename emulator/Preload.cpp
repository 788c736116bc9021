#include "Preload.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace emu
{

namespace
{

// The library that redirects device and sysfs access into the testbed.
constexpr const char* kPreloadLibrary = "libumockdev-preload.so.0";

// Set before the re-exec, so that a preload that fails to load cannot make
// the process re-execute itself for ever.
constexpr const char* kGuard = "KORVANE_EMULATOR_REEXEC";

struct Search {
	const char* prefix;
	std::string path;
};

int FindObject(struct dl_phdr_info* info, size_t, void* data)
{
	const char* name = info->dlpi_name;
	if (name == nullptr || *name == '\0')
		return 0;
	const char* base = std::strrchr(name, '/');
	base = base != nullptr ? base + 1 : name;
	Search* search = static_cast<Search*>(data);
	if (std::strncmp(base, search->prefix, std::strlen(search->prefix)) == 0) {
		search->path = name;
		return 1;
	}
	return 0;
}

// The path of a loaded object whose file name begins with prefix, or "".
std::string LoadedObject(const char* prefix)
{
	Search search{prefix, ""};
	dl_iterate_phdr(FindObject, &search);
	return search.path;
}

// The sanitizer runtime this process was linked with, or "". Only ASan's
// runtime may be preloaded into other programs; TSan's cannot, and it does
// not mind coming after the preload.
std::string SanitizerRuntime()
{
	return LoadedObject("libasan.so");
}

bool BuiltWithAsan()
{
#if defined(__SANITIZE_ADDRESS__)
	return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
	return true;
#else
	return false;
#endif
#else
	return false;
#endif
}

// Whether the preload is loaded, not merely named in LD_PRELOAD: the
// loader skips a preload it cannot find with no more than a warning.
bool IsPreloaded()
{
	return !LoadedObject("libumockdev-preload.so").empty();
}

} // namespace

std::string PreloadValue()
{
	std::string value;
	std::string runtime = SanitizerRuntime();
	if (!runtime.empty())
		value = runtime + ":";
	value += kPreloadLibrary;
	const char* current = std::getenv("LD_PRELOAD");
	if (current != nullptr && *current != '\0')
		value += std::string(":") + current;
	return value;
}

std::string PreloadError()
{
	int fds[2];
	if (pipe(fds) != 0)
		return std::strerror(errno);
	std::fflush(nullptr);
	const pid_t child = fork();
	if (child < 0) {
		close(fds[0]);
		close(fds[1]);
		return std::strerror(errno);
	}
	if (child == 0) {
		close(fds[0]);
		if (dlopen(kPreloadLibrary, RTLD_NOW | RTLD_LOCAL) != nullptr)
			_exit(0);
		const char* reason = dlerror();
		if (reason != nullptr && write(fds[1], reason, std::strlen(reason)) < 0)
			_exit(2);
		_exit(1);
	}
	close(fds[1]);
	std::string reason;
	char buffer[256];
	ssize_t got;
	while ((got = read(fds[0], buffer, sizeof(buffer))) != 0) {
		if (got > 0)
			reason.append(buffer, static_cast<size_t>(got));
		else if (errno != EINTR)
			break;
	}
	close(fds[0]);
	int status = 0;
	while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
	}
	if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
		return "";
	return reason.empty() ? "it did not load" : reason;
}

void EnsurePreloaded(int argc, char** argv)
{
	if (IsPreloaded()) {
		unsetenv(kGuard);
		return;
	}
	if (std::getenv(kGuard) != nullptr) {
		std::fprintf(stderr,
		             "emulator: cannot load %s, through which the emulated device is seen; "
		             "install the package umockdev\n",
		             kPreloadLibrary);
		std::exit(1);
	}
	std::string value = PreloadValue();
	setenv("LD_PRELOAD", value.c_str(), 1);
	setenv(kGuard, "1", 1);
	if (BuiltWithAsan()) {
		// The preload comes before the program's own libraries; tell ASan
		// that is fine in case its runtime could not be put first.
		const char* options = std::getenv("ASAN_OPTIONS");
		std::string asan = options != nullptr ? options : "";
		if (asan.find("verify_asan_link_order") == std::string::npos) {
			if (!asan.empty())
				asan += ":";
			asan += "verify_asan_link_order=0";
			setenv("ASAN_OPTIONS", asan.c_str(), 1);
		}
	}
	std::vector<char*> args(argv, argv + argc);
	args.push_back(nullptr);
	execv("/proc/self/exe", args.data());
	std::perror("emulator: re-exec with the umockdev preload");
	std::abort();
}

} // namespace emu
