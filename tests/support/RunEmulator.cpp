#include "RunEmulator.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "TestProfile.h"

extern char** environ;

namespace
{

std::string Slurp(const std::string& path)
{
	std::ifstream file(path);
	std::ostringstream text;
	text << file.rdbuf();
	return text.str();
}

} // namespace

Outcome RunEmulator(const std::string& emulator, const std::vector<std::string>& args)
{
	std::string dir = std::filesystem::temp_directory_path().string();
	// Apart for each process, so that test programs may run at once.
	const std::string stem = dir + "/emulated-" + std::to_string(getpid());
	const std::string outPath = stem + "-out", errPath = stem + "-err";
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
	                                 0600);
	posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
	                                 0600);

	std::vector<std::string> all = {emulator};
	if (const std::string profile = ktest::TestProfile(); !profile.empty())
		all.insert(all.end(), {"--profile", profile});
	all.insert(all.end(), args.begin(), args.end());
	std::vector<char*> argv;
	for (std::string& a : all)
		argv.push_back(a.data());
	argv.push_back(nullptr);
	std::vector<std::string> env;
	for (char** e = environ; *e != nullptr; ++e)
		if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "UMOCKDEV_DIR=", 13) != 0)
			env.push_back(*e);
	std::vector<char*> envp;
	for (std::string& e : env)
		envp.push_back(e.data());
	envp.push_back(nullptr);

	Outcome outcome;
	pid_t pid = -1;
	if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
		int status = 0;
		waitpid(pid, &status, 0);
		outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
	}
	posix_spawn_file_actions_destroy(&actions);
	outcome.out = Slurp(outPath);
	outcome.err = Slurp(errPath);
	return outcome;
}
