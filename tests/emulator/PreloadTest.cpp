// A test program restarting itself with the umockdev preload.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "RunEmulator.h"
#include "TempDir.h"

namespace
{

bool UnderThreadSanitizer()
{
#if defined(__SANITIZE_THREAD__)
	return true;
#elif defined(__has_feature)
	return __has_feature(thread_sanitizer);
#else
	return false;
#endif
}

// Under ThreadSanitizer, folders in log_path would leave the restarted
// program without its environment (see Preload.h): it must stop and say
// so before any test runs, and a plain file name must work.
TEST(Preload, ThreadSanitizerLogPathWithFoldersIsRefused)
{
	if (!UnderThreadSanitizer())
		GTEST_SKIP() << "only under ThreadSanitizer";
	ktest::TempDir dir;
	const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
	const char* kept = std::getenv("TSAN_OPTIONS");
	const std::string keptOptions = kept != nullptr ? kept : "";
	const struct {
		std::string options;
		bool refused;
	} cases[] = {
	    {"log_path=" + dir.File("reports/tsan"), true},
	    {"second_deadlock_stack=1:log_path=./tsan", true},
	    {"log_path=tsan-report second_deadlock_stack=1", false},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.options);
		setenv("TSAN_OPTIONS", c.options.c_str(), 1);
		Outcome o = RunEmulator(self, {"--gtest_filter=-*"});
		if (c.refused) {
			EXPECT_EQ(o.status, 128 + SIGABRT);
			EXPECT_NE(o.err.find("names folders; under the umockdev preload"), std::string::npos)
			    << o.err;
			EXPECT_EQ(o.out, "");
		} else {
			EXPECT_EQ(o.status, 0);
			EXPECT_EQ(o.err, "");
		}
	}
	if (kept != nullptr)
		setenv("TSAN_OPTIONS", keptOptions.c_str(), 1);
	else
		unsetenv("TSAN_OPTIONS");
}

} // namespace
