#include "SingleLaunch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "AppDefs.h"
#include "AppResources.h"
#include "Message.h"
#include "OS.h"

namespace
{

std::atomic<int64> gFlagsForTesting{-1};

constexpr char kRequest[] = "relaunch\n";
constexpr char kAnswer[] = "ok\n";
// How long a later start waits for the running one to listen and answer.
constexpr bigtime_t kAnswerTimeout = 10000000;

// A file name from the signature: lower case, '/' as '_'; long ones
// hashed so the socket path fits sockaddr_un.
std::string KeyFor(const char* signature)
{
	std::string key;
	for (const char* c = signature; *c != '\0'; c++) {
		char ch = *c;
		if (ch >= 'A' && ch <= 'Z')
			ch = static_cast<char>(ch - 'A' + 'a');
		if (ch == '/' || ch == ' ')
			ch = '_';
		key += ch;
	}
	if (key.size() > 48) {
		uint64 hash = 1469598103934665603ull;
		for (char ch : key)
			hash = (hash ^ static_cast<uint8>(ch)) * 1099511628211ull;
		char text[24];
		snprintf(text, sizeof(text), "app-%016llx", static_cast<unsigned long long>(hash));
		key = text;
	}
	return key;
}

std::string RuntimeDirectory()
{
	const char* directory = std::getenv("XDG_RUNTIME_DIR");
	if (directory == nullptr || directory[0] != '/')
		return std::string();
	return directory;
}

bool MakeAddress(const std::string& path, sockaddr_un* address)
{
	std::memset(address, 0, sizeof(*address));
	address->sun_family = AF_UNIX;
	if (path.size() >= sizeof(address->sun_path))
		return false;
	std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
	return true;
}

int Listen(const std::string& path)
{
	sockaddr_un address;
	if (!MakeAddress(path, &address))
		return -1;
	int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (fd < 0)
		return -1;
	// A socket left by an instance that died; we hold the lock now.
	unlink(path.c_str());
	if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
	    listen(fd, 8) != 0) {
		close(fd);
		return -1;
	}
	return fd;
}

// Waits until fd is readable; false on timeout or error.
bool WaitReadable(int fd, bigtime_t timeout)
{
	pollfd entry = {fd, POLLIN, 0};
	bigtime_t deadline = system_time() + timeout;
	for (;;) {
		bigtime_t left = deadline - system_time();
		if (left <= 0)
			return false;
		int ready = poll(&entry, 1, static_cast<int>(left / 1000) + 1);
		if (ready > 0)
			return true;
		if (ready < 0 && errno != EINTR)
			return false;
	}
}

// Connects, asks and waits for the answer. False when nobody listens.
bool Ask(const std::string& path, bool* answered)
{
	sockaddr_un address;
	*answered = false;
	if (!MakeAddress(path, &address))
		return false;
	int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (fd < 0)
		return false;
	if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
		close(fd);
		return false;
	}
	if (send(fd, kRequest, sizeof(kRequest) - 1, MSG_NOSIGNAL) ==
	        static_cast<ssize_t>(sizeof(kRequest) - 1) &&
	    WaitReadable(fd, kAnswerTimeout)) {
		char reply[8] = {};
		*answered = recv(fd, reply, sizeof(reply) - 1, 0) > 0 &&
		            std::strncmp(reply, kAnswer, sizeof(kAnswer) - 1) == 0;
	}
	close(fd);
	return true;
}

} // namespace

uint32 SingleLaunch::LaunchFlags()
{
	int64 forced = gFlagsForTesting.load();
	if (forced >= 0)
		return static_cast<uint32>(forced);
	return AppResources::Application().AppFlags();
}

void SingleLaunch::SetLaunchFlagsForTesting(int64 flags)
{
	gFlagsForTesting.store(flags);
}

namespace
{

// A record lock: it belongs to this process alone, so a child that the
// program forks (and that never execs, or hangs before it does) does not
// keep it, as it would keep a lock on the open file it shares.
bool TakeLock(int descriptor)
{
	struct flock whole = {};
	whole.l_type = F_WRLCK;
	whole.l_whence = SEEK_SET;
	return fcntl(descriptor, F_SETLK, &whole) == 0;
}

} // namespace

SingleLaunch::Outcome SingleLaunch::Claim(const char* signature,
                                          std::unique_ptr<SingleLaunch>* instance)
{
	instance->reset();
	std::string directory = RuntimeDirectory();
	if (directory.empty() || signature == nullptr)
		return Outcome::kUnchecked;
	std::string base = directory + "/" + KeyFor(signature);
	std::string lockPath = base + ".lock";
	std::string socketPath = base + ".sock";

	int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
	if (lock < 0)
		return Outcome::kUnchecked;
	bigtime_t deadline = system_time() + kAnswerTimeout;
	for (;;) {
		if (TakeLock(lock)) {
			int listening = Listen(socketPath);
			if (listening < 0) {
				close(lock);
				return Outcome::kUnchecked;
			}
			instance->reset(new SingleLaunch(lock, listening, socketPath));
			return Outcome::kRunning;
		}
		bool answered = false;
		if (Ask(socketPath, &answered)) {
			close(lock);
			return answered ? Outcome::kHandedOver : Outcome::kUnanswered;
		}
		// The running instance holds the lock but is not listening yet.
		if (system_time() >= deadline) {
			close(lock);
			return Outcome::kUnanswered;
		}
		snooze(10000);
	}
}

SingleLaunch::SingleLaunch(int lockDescriptor, int socketDescriptor, std::string socketPath)
    : fLock(lockDescriptor), fSocket(socketDescriptor), fWake{-1, -1},
      fSocketPath(std::move(socketPath))
{
	if (pipe2(fWake, O_CLOEXEC) != 0)
		fWake[0] = fWake[1] = -1;
}

SingleLaunch::~SingleLaunch()
{
	if (fServer.joinable()) {
		char stop = 1;
		ssize_t written = write(fWake[1], &stop, 1);
		(void)written;
		fServer.join();
	}
	// Unlink while still holding the lock, so no new instance's socket goes.
	unlink(fSocketPath.c_str());
	close(fSocket);
	if (fWake[0] >= 0) {
		close(fWake[0]);
		close(fWake[1]);
	}
	close(fLock);
}

void SingleLaunch::Serve(const BMessenger& target)
{
	if (fServer.joinable() || fWake[0] < 0)
		return;
	fTarget = target;
	fServer = std::thread([this] { Answer(); });
}

void SingleLaunch::Answer()
{
	for (;;) {
		pollfd entries[2] = {{fSocket, POLLIN, 0}, {fWake[0], POLLIN, 0}};
		if (poll(entries, 2, -1) < 0) {
			if (errno == EINTR)
				continue;
			return;
		}
		if (entries[1].revents != 0)
			return;
		if ((entries[0].revents & POLLIN) == 0)
			continue;
		int client = accept4(fSocket, nullptr, nullptr, SOCK_CLOEXEC);
		if (client < 0)
			continue;
		char request[16] = {};
		if (WaitReadable(client, 1000000) && recv(client, request, sizeof(request) - 1, 0) > 0 &&
		    std::strncmp(request, kRequest, sizeof(kRequest) - 1) == 0) {
			BMessage relaunch(B_SILENT_RELAUNCH);
			if (fTarget.SendMessage(&relaunch, nullptr, 1000000) == B_OK)
				send(client, kAnswer, sizeof(kAnswer) - 1, MSG_NOSIGNAL);
		}
		close(client);
	}
}
