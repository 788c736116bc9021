/*
 * Gives GUI tests an application of their own and a window that records what it receives. The
 * window's thread appends to the record under fLock and wakes any waiter, while the test thread
 * waits, counts and reads under the same lock. Windows need the application, so derived fixtures
 * call SetUp here first and TearDown last.
 */
#include "GuiFixture.h"

#include <chrono>

std::vector<std::string> RefsOf(const BMessage& message)
{
	std::vector<std::string> paths;
	const char* path = nullptr;
	for (int32 i = 0; message.FindString("refs", i, &path) == B_OK; i++)
		paths.push_back(path);
	return paths;
}

void GuiTest::SetUp()
{
	fApplication = new BApplication("application/x-vnd.Korvane-GuiTest");
}

void GuiTest::TearDown()
{
	delete fApplication;
	fApplication = nullptr;
}

RecordingWindow::RecordingWindow(BRect frame, const char* title, uint32 flags)
    : BWindow(frame, title, B_TITLED_WINDOW, flags)
{
}

void RecordingWindow::MessageReceived(BMessage* message)
{
	{
		std::lock_guard<std::mutex> guard(fLock);
		// A copy is kept because the looper deletes the message once it has been dispatched.
		fMessages.push_back(*message);
		fThread = find_thread(nullptr);
	}
	fArrived.notify_all();
	BWindow::MessageReceived(message);
}

bool RecordingWindow::QuitRequested()
{
	std::lock_guard<std::mutex> guard(fLock);
	fQuitRequests++;
	return fAllowQuit;
}

bool RecordingWindow::WaitForMessage(uint32 what, BMessage* copy)
{
	std::unique_lock<std::mutex> guard(fLock);
	// The whole record is searched, so a message that came before the call counts as well. After
	// ten seconds without a match the result is false.
	bool found = fArrived.wait_for(guard, std::chrono::seconds(10), [&] {
		for (const BMessage& message : fMessages) {
			if (message.what == what)
				return true;
		}
		return false;
	});
	if (found && copy != nullptr) {
		for (const BMessage& message : fMessages) {
			if (message.what == what) {
				*copy = message;
				break;
			}
		}
	}
	return found;
}

int32 RecordingWindow::CountMessages(uint32 what)
{
	std::lock_guard<std::mutex> guard(fLock);
	int32 count = 0;
	for (const BMessage& message : fMessages)
		count += message.what == what ? 1 : 0;
	return count;
}

thread_id RecordingWindow::ReceivingThread()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fThread;
}

void RecordingWindow::SetAllowQuit(bool allow)
{
	std::lock_guard<std::mutex> guard(fLock);
	fAllowQuit = allow;
}

int32 RecordingWindow::QuitRequests()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fQuitRequests;
}

bool RecordingWindow::Locked(const std::function<void()>& work)
{
	if (!Lock())
		return false;
	work();
	Unlock();
	return true;
}

void RecordingWindow::QuitAndWait()
{
	// Quit needs the lock and destroys the window, so no Unlock follows and the pointer is dead
	// afterwards.
	if (Lock())
		Quit();
}
