/*
 * Supplies handlers and loopers that turn each message they receive into a line of text in a
 * shared Recorder. The recording happens in the looper's thread, and the test's thread waits on
 * the Recorder and compares the lines. Flags passed by pointer report deletion, since the object
 * itself can no longer be asked.
 */
#ifndef KORVANE_TESTS_PLATFORM_CORE_TEST_LOOPERS_H
#define KORVANE_TESTS_PLATFORM_CORE_TEST_LOOPERS_H

#include <atomic>
#include <functional>
#include <string>

#include "Handler.h"
#include "Looper.h"
#include "Message.h"
#include "CoreFixture.h"

// "<name>:<what as text>[:<"n" field>]" for each message received.
inline std::string Describe(const char* name, const BMessage* message)
{
	std::string text = std::string(name) + ":";
	// Takes the highest byte first, so the code reads in written order: Row(4) sent to "V" gives
	// "V:lsad:4".
	for (int shift = 24; shift >= 0; shift -= 8)
		text += static_cast<char>((message->what >> shift) & 0xff);
	int32 n = 0;
	if (message->FindInt32("n", &n) == B_OK)
		text += ":" + std::to_string(n);
	return text;
}

class RecordingHandler : public BHandler
{
public:
	RecordingHandler(const char* name, Recorder* recorder, std::atomic<bool>* deleted = nullptr)
	    : BHandler(name), fRecorder(recorder), fDeleted(deleted)
	{
	}
	~RecordingHandler() override
	{
		if (fDeleted != nullptr)
			*fDeleted = true;
	}
	void MessageReceived(BMessage* message) override { fRecorder->Add(Describe(Name(), message)); }

private:
	Recorder* fRecorder;
	std::atomic<bool>* fDeleted;
};

// Records its messages; runs an optional action for each one first (in
// the looper's thread, locked); tells when it is deleted.
class RecordingLooper : public BLooper
{
public:
	RecordingLooper(const char* name, Recorder* recorder, std::atomic<bool>* deleted = nullptr,
	                int32 capacity = B_LOOPER_PORT_DEFAULT_CAPACITY)
	    : BLooper(name, B_NORMAL_PRIORITY, capacity), fRecorder(recorder), fDeleted(deleted)
	{
	}
	~RecordingLooper() override
	{
		// Set before the BLooper destructor runs, so a true flag alone does not mean that the
		// looper is wholly gone.
		if (fDeleted != nullptr)
			*fDeleted = true;
	}
	void MessageReceived(BMessage* message) override
	{
		// Calling an empty std::function would throw. If the action quits the looper from its own
		// thread, it does not return and the message is not recorded.
		if (fAction)
			fAction(this, message);
		fRecorder->Add(Describe(Name(), message));
	}
	bool QuitRequested() override
	{
		fRecorder->Add(std::string(Name()) + ":QuitRequested" + (IsLocked() ? "(locked)" : ""));
		return fAgreeToQuit;
	}
	void WillQuit() override { fRecorder->Add(std::string(Name()) + ":WillQuit"); }

	// Exposed for the application tests.
	void BecomeWindow() { MarkAsWindow(); }

	// Read by the looper's thread, so set it before Run() or under the lock.
	std::function<void(RecordingLooper*, BMessage*)> fAction;
	bool fAgreeToQuit = true;

private:
	// Not owned: the Recorder must outlive the looper, which still records in WillQuit().
	Recorder* fRecorder;
	std::atomic<bool>* fDeleted;
};

#endif
