#include "Application.h"

#include <cstdio>
#include <cstdlib>

#include "AppResources.h"
#include "DisplayHooks.h"
#include "LooperPort.h"
#include "Message.h"
#include "SingleLaunch.h"

using platform::LooperPort;
using platform::LooperRegistry;

BApplication* be_app = nullptr;
BMessenger be_app_messenger;

namespace
{

// Set while the libraries load, before any application exists.
constinit platform::DisplayHooks sDisplayHooks;

} // namespace

void platform::SetDisplayHooks(const DisplayHooks& hooks)
{
	sDisplayHooks = hooks;
}

BApplication::BApplication(const char* signature)
    : BLooper(signature), fInitStatus(B_NO_INIT), fRunning(false), fQuitting(false)
{
	Init(signature, nullptr);
}

BApplication::BApplication(const char* signature, status_t* error)
    : BLooper(signature), fInitStatus(B_NO_INIT), fRunning(false), fQuitting(false)
{
	Init(signature, error);
}

void BApplication::Init(const char* signature, status_t* error)
{
	if (be_app != nullptr) {
		std::fprintf(stderr, "BApplication: a second application object in one process\n");
		std::abort();
	}
	fSignature = signature;
	fInitStatus = BString(signature).IFindFirst("application/") == 0 ? B_OK : B_BAD_VALUE;

	uint32 launch = SingleLaunch::LaunchFlags() & B_LAUNCH_MASK;
	if (fInitStatus == B_OK && (launch == B_SINGLE_LAUNCH || launch == B_EXCLUSIVE_LAUNCH)) {
		switch (SingleLaunch::Claim(signature, &fSingleLaunch)) {
		case SingleLaunch::Outcome::kHandedOver:
			// The running instance takes over; this start ends here, before
			// it has touched the display or any device.
			std::fflush(nullptr);
			std::exit(0);
		case SingleLaunch::Outcome::kUnanswered:
			std::fprintf(stderr, "%s is already running\n", signature);
			std::fflush(nullptr);
			std::exit(1);
		case SingleLaunch::Outcome::kRunning:
		case SingleLaunch::Outcome::kUnchecked:
			break;
		}
	}

	be_app = this;
	be_app_messenger = BMessenger(this);
	if (sDisplayHooks.start != nullptr)
		sDisplayHooks.start();
	if (fSingleLaunch != nullptr)
		fSingleLaunch->Serve(be_app_messenger);
	if (error != nullptr)
		*error = fInitStatus;
}

BApplication::~BApplication()
{
	// No more handovers: they would post to a queue that is going.
	fSingleLaunch.reset();
	QuitRemainingWindows();
	Retire();
	be_app_messenger = BMessenger();
	be_app = nullptr;
	if (sDisplayHooks.stop != nullptr)
		sDisplayHooks.stop();
}

thread_id BApplication::Run()
{
	thread_id me = find_thread(nullptr);
	fRunCalled = true;
	fThread = me;
	fPort->SetThread(me);
	fRunning = true;
	if (!fOwnThreadQuits) {
		ReadyToRun();
		Loop();
	}
	fPort->ReleaseAll();
	fRunning = false;
	fPort->SetLoopEnded();
	return me;
}

void BApplication::Quit()
{
	thread_id thread = fPort->Thread();
	if (thread < 0 || thread == find_thread(nullptr)) {
		fOwnThreadQuits = true;
		return;
	}
	fPort->PushQuit();
	int32 levels = fPort->ReleaseAll();
	fPort->WaitLoopEnded();
	while (levels-- > 0)
		fPort->Lock(B_INFINITE_TIMEOUT);
}

bool BApplication::QuitRequested()
{
	bool all = true;
	for (const std::shared_ptr<LooperPort>& port : LooperRegistry::Windows()) {
		BLooper* window = port->Looper();
		if (!window->Lock())
			continue;
		if (window->QuitRequested())
			window->Quit();
		else {
			all = false;
			window->Unlock();
		}
	}
	return all;
}

void BApplication::QuitRemainingWindows()
{
	for (const std::shared_ptr<LooperPort>& port : LooperRegistry::Windows()) {
		BLooper* window = port->Looper();
		if (window->Lock())
			window->Quit();
	}
}

void BApplication::ReadyToRun() {}

void BApplication::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message->what == B_SILENT_RELAUNCH && handler == this) {
		ActivateMainWindow();
		return;
	}
	BLooper::DispatchMessage(message, handler);
}

void BApplication::ActivateMainWindow()
{
	// The main window is the oldest one still open.
	for (const std::shared_ptr<LooperPort>& port : LooperRegistry::Windows()) {
		BLooper* window = port->Looper();
		if (!window->Lock())
			continue;
		status_t status = window->PostMessage(B_ACTIVATE_REQUESTED, window);
		window->Unlock();
		if (status == B_OK)
			return;
	}
}

status_t BApplication::InitCheck() const
{
	return fInitStatus;
}

const char* BApplication::Signature() const
{
	return fSignature.String();
}

int32 BApplication::CountWindows() const
{
	return static_cast<int32>(LooperRegistry::Windows().size());
}
