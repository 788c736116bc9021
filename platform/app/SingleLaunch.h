#ifndef KORVANE_PLATFORM_SINGLE_LAUNCH_H
#define KORVANE_PLATFORM_SINGLE_LAUNCH_H

#include <memory>
#include <string>
#include <thread>

#include "Messenger.h"
#include "SupportDefs.h"

// One running instance per signature and user session. The instance that
// holds an exclusive lock on "<signature>.lock" in the user's runtime
// directory ($XDG_RUNTIME_DIR) is the running one; it listens on
// "<signature>.sock" there and posts B_SILENT_RELAUNCH to its application
// for every later start, which connects, is answered and ends.
// The signature is lower-cased first, so case does not matter.
class SingleLaunch
{
public:
	enum class Outcome {
		kRunning,    // this process is the one instance; Serve() next
		kHandedOver, // another instance runs and has been told
		kUnanswered, // another instance holds the lock but did not answer
		kUnchecked,  // no runtime directory to check in: run unguarded
	};

	// Claims the signature for this process; *instance receives the claim
	// when the outcome is kRunning.
	static Outcome Claim(const char* signature, std::unique_ptr<SingleLaunch>* instance);

	// The application's launch flags: from the executable's resources
	// (multiple launch without them), unless a test set them.
	static uint32 LaunchFlags();
	// For tests: use these flags instead of the resources; a negative
	// value goes back to the resources.
	static void SetLaunchFlagsForTesting(int64 flags);

	// Starts answering later starts: each one posts B_SILENT_RELAUNCH to
	// target.
	void Serve(const BMessenger& target);

	// Stops answering and gives the claim up.
	~SingleLaunch();

	SingleLaunch(const SingleLaunch&) = delete;
	SingleLaunch& operator=(const SingleLaunch&) = delete;

private:
	SingleLaunch(int lockDescriptor, int socketDescriptor, std::string socketPath);
	void Answer();

	int fLock;
	int fSocket;
	int fWake[2];
	std::string fSocketPath;
	BMessenger fTarget;
	std::thread fServer;
};

#endif
