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

// GCC names a sanitizer build by a macro, clang by a feature.
#if defined(__has_feature)
#define KORVANE_FEATURE(name) __has_feature(name)
#else
#define KORVANE_FEATURE(name) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || KORVANE_FEATURE(address_sanitizer)
constexpr bool kBuiltWithAsan = true;
#else
constexpr bool kBuiltWithAsan = false;
#endif
#if defined(__SANITIZE_THREAD__) || KORVANE_FEATURE(thread_sanitizer)
constexpr bool kBuiltWithTsan = true;
#else
constexpr bool kBuiltWithTsan = false;
#endif

// The value of ThreadSanitizer's log_path option, or "". The sanitizer
// separates options by blanks, commas or colons.
std::string TsanLogPath()
{
	const char* options = std::getenv("TSAN_OPTIONS");
	if (options == nullptr)
		return "";
	const std::string text = options;
	const char* separators = " \t\n,:";
	std::string path;
	for (size_t start = text.find_first_not_of(separators); start != std::string::npos;) {
		size_t end = text.find_first_of(separators, start);
		const std::string option = text.substr(start, end - start);
		if (option.rfind("log_path=", 0) == 0)
			path = option.substr(std::strlen("log_path="));
		start = end == std::string::npos ? end : text.find_first_not_of(separators, end);
	}
	return path;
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
	// ThreadSanitizer starts before the C library is set up and makes the
	// folders of its log_path then, through the preload's mkdir; the preload
	// opens the C library, which sets itself up at once with no environment
	// yet, and the process runs without one (no UMOCKDEV_DIR, no options).
	const std::string logPath = kBuiltWithTsan ? TsanLogPath() : "";
	if (logPath.find('/', 1) != std::string::npos) {
		std::fprintf(stderr,
		             "emulator: ThreadSanitizer's log_path %s names folders; under the umockdev "
		             "preload that leaves the process without its environment: give a file "
		             "name, relative to the working folder\n",
		             logPath.c_str());
		std::abort();
	}
	std::string value = PreloadValue();
	setenv("LD_PRELOAD", value.c_str(), 1);
	setenv(kGuard, "1", 1);
	if (kBuiltWithAsan) {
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
