#ifndef KORVANE_PLATFORM_APPLICATION_H
#define KORVANE_PLATFORM_APPLICATION_H

#include <memory>

#include "AppDefs.h"
#include "Looper.h"
#include "Messenger.h"
#include "String.h"
#include "SupportDefs.h"

class SingleLaunch;

// The application looper: one a process at a time, reachable as be_app.
//
// The constructor starts the display (display::Start) and the destructor
// ends it (display::Stop), so several applications may live one after
// the other in a process. The queue exists from the construction on:
// messages posted before Run() wait there. Run() runs the loop in the
// calling thread and returns after the application has quit.
//
// Single launch. When the application's resources ask for single launch
// and an application of the same signature (compared without regard to
// case) already runs in this user's session (keyed to XDG_RUNTIME_DIR),
// the constructor hands over to it (it receives B_SILENT_RELAUNCH and
// brings its main window to the front) and the process ends at once,
// with status 0, before the display is started.
class BApplication : public BLooper
{
public:
	explicit BApplication(const char* signature);
	BApplication(const char* signature, status_t* error);
	~BApplication() override;

	// Runs the message loop in the calling thread until the application
	// quits; returns that thread's id.
	thread_id Run() override;
	// From the application's thread (or before Run): the loop ends after
	// the current message and Run() returns; this call returns. From
	// another thread: queues the quit and waits until Run() has returned.
	// The application object is never deleted by the platform.
	void Quit() override;
	// Asks every open window, oldest first, with the window locked, whether
	// it may quit, and quits each one that agrees. True when all agreed.
	bool QuitRequested() override;
	// Called in the application's thread when Run() starts, before the
	// first message.
	virtual void ReadyToRun();
	void MessageReceived(BMessage* message) override;
	// B_SILENT_RELAUNCH brings the main window to the front; the rest goes
	// to BLooper.
	void DispatchMessage(BMessage* message, BHandler* handler) override;

	// B_OK, or B_BAD_VALUE for a signature that is not an application type.
	status_t InitCheck() const;
	const char* Signature() const;
	// Windows that are open (have not yet quit).
	int32 CountWindows() const;

	BApplication(const BApplication&) = delete;
	BApplication& operator=(const BApplication&) = delete;

private:
	void Init(const char* signature, status_t* error);
	void ActivateMainWindow();
	void QuitRemainingWindows();

	BString fSignature;
	status_t fInitStatus;
	bool fRunning;
	bool fQuitting;
	std::unique_ptr<SingleLaunch> fSingleLaunch;
};

// The application object, or null when there is none.
extern BApplication* be_app;
// A messenger for be_app; invalid when there is none.
extern BMessenger be_app_messenger;

#endif
