#ifndef KORVANE_TESTS_PLATFORM_CORE_TEST_APPLICATION_H
#define KORVANE_TESTS_PLATFORM_CORE_TEST_APPLICATION_H

#include <string>

#include "Application.h"
#include "TestLoopers.h"

// Records the messages and quit requests it gets.
class RecordingApp : public BApplication
{
public:
	RecordingApp(const char* signature, Recorder* recorder)
	    : BApplication(signature), fRecorder(recorder)
	{
	}
	void MessageReceived(BMessage* message) override
	{
		fRecorder->Add(Describe("A", message));
		BApplication::MessageReceived(message);
	}
	bool QuitRequested() override
	{
		// The base class is asked first and its answer recorded, even when fQuitAnyway then
		// overrides a refusal.
		bool windowsAgreed = BApplication::QuitRequested();
		fRecorder->Add(std::string("A:QuitRequested:") + (windowsAgreed ? "agreed" : "refused"));
		return fQuitAnyway || windowsAgreed;
	}
	bool fQuitAnyway = true;

private:
	Recorder* fRecorder;
};

// A window stand-in: a looper that the application counts as a window.
inline RecordingLooper* NewWindow(const char* name, Recorder* recorder, bool show,
                                  std::atomic<bool>* deleted = nullptr)
{
	auto* window = new RecordingLooper(name, recorder, deleted);
	// Marked before Run(), so its thread never runs while it is not yet a window.
	window->BecomeWindow();
	if (show)
		window->Run();
	return window;
}

#endif
