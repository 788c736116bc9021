#ifndef KORVANE_TESTS_PLATFORM_GUI_FIXTURE_H
#define KORVANE_TESTS_PLATFORM_GUI_FIXTURE_H

#include <Application.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// The "refs" of a drop or a file panel's choice, in order.
std::vector<std::string> RefsOf(const BMessage& message);

// One application (and so one display run) per test.
class GuiTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	BApplication* fApplication = nullptr;
};

// A window that keeps a copy of every message its MessageReceived sees.
class RecordingWindow : public BWindow
{
public:
	RecordingWindow(BRect frame, const char* title, uint32 flags = 0);

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	// Waits (generously) for a message with this code; true when one came.
	bool WaitForMessage(uint32 what, BMessage* copy = nullptr);
	int32 CountMessages(uint32 what);
	thread_id ReceivingThread();

	void SetAllowQuit(bool allow);
	int32 QuitRequests();

	// Runs work with the window locked; false when the lock failed.
	bool Locked(const std::function<void()>& work);
	// Quits the window from the test thread and waits until it is gone.
	void QuitAndWait();

private:
	std::mutex fLock;
	std::condition_variable fArrived;
	std::vector<BMessage> fMessages;
	thread_id fThread = -1;
	bool fAllowQuit = true;
	int32 fQuitRequests = 0;
};

#endif
