#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Looper.h"
#include "Message.h"
#include "TestLoopers.h"

namespace
{

BMessage Numbered(uint32 what, int32 n)
{
	BMessage message(what);
	message.AddInt32("n", n);
	return message;
}

constexpr uint32 kNumber = FourCharCode("numb");

// Opens once, for handlers that must hold their looper until the test says.
class Gate
{
public:
	void Open()
	{
		std::lock_guard<std::mutex> lock(fLock);
		fOpen = true;
		fChanged.notify_all();
	}
	void Wait()
	{
		std::unique_lock<std::mutex> lock(fLock);
		fChanged.wait(lock, [&] { return fOpen; });
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	bool fOpen = false;
};

} // namespace

TEST(Looper, MessagesAreHandledInOrderAndCopiedWhenPosted)
{
	Recorder recorder;
	std::atomic<bool> deleted{false};
	auto* looper = new RecordingLooper("L", &recorder, &deleted);
	// Posted before the thread runs: they wait in the queue.
	BMessage message = Numbered(kNumber, 0);
	ASSERT_EQ(looper->PostMessage(&message), B_OK);
	message.what = kNumber + 1; // the queued copy keeps its own code
	looper->Run();
	std::thread other([&] {
		for (int32 n = 1; n <= 150; n++) {
			BMessage next = Numbered(kNumber, n);
			while (looper->PostMessage(&next) == B_WOULD_BLOCK)
				std::this_thread::yield();
		}
	});
	other.join();
	ASSERT_TRUE(recorder.WaitForCount(151));
	auto events = recorder.Events();
	for (int32 n = 0; n <= 150; n++)
		ASSERT_EQ(events[static_cast<size_t>(n)], "L:numb:" + std::to_string(n));

	ASSERT_TRUE(looper->Lock());
	looper->Quit();
	EXPECT_TRUE(deleted);
}

TEST(Looper, LockIsRecursiveAndExcludesOtherThreads)
{
	Recorder recorder;
	auto* looper = new RecordingLooper("L", &recorder);
	looper->Run();
	ASSERT_TRUE(looper->Lock());
	ASSERT_TRUE(looper->Lock());
	EXPECT_TRUE(looper->IsLocked());

	status_t whileHeld = B_OK;
	std::thread([&] { whileHeld = looper->LockWithTimeout(20000); }).join();
	EXPECT_EQ(whileHeld, B_TIMED_OUT);

	looper->Unlock();
	std::thread([&] { whileHeld = looper->LockWithTimeout(20000); }).join();
	EXPECT_EQ(whileHeld, B_TIMED_OUT) << "one level is still held";

	looper->Unlock();
	EXPECT_FALSE(looper->IsLocked());
	bool otherLocked = false;
	std::thread([&] {
		otherLocked = looper->Lock();
		looper->Unlock();
	}).join();
	EXPECT_TRUE(otherLocked);

	looper->Lock();
	looper->Quit();
}

TEST(Looper, LockFailsOnceTheLooperHasQuitAndBeenDeleted)
{
	Recorder recorder;
	std::atomic<bool> deleted{false};
	auto* looper = new RecordingLooper("L", &recorder, &deleted);
	looper->Run();
	ASSERT_TRUE(looper->Lock());
	looper->Quit(); // from another thread: waits until deleted
	ASSERT_TRUE(deleted);
	// A stale pointer: the registry answers, the freed object is not read.
	EXPECT_FALSE(looper->Lock());
	EXPECT_EQ(looper->LockWithTimeout(1000), B_BAD_VALUE);
	EXPECT_FALSE(looper->IsLocked());
	EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"L:WillQuit"}));
}

// A thread waiting for the lock while the looper quits in its own thread
// gets false, never the lock of a deleted looper.
TEST(Looper, WaiterForTheLockFailsWhenTheLooperQuitsMeanwhile)
{
	Recorder recorder;
	std::atomic<bool> deleted{false};
	Gate entered, release;
	auto* looper = new RecordingLooper("L", &recorder, &deleted);
	looper->fAction = [&](RecordingLooper* self, BMessage*) {
		entered.Open();
		release.Wait();
		self->Quit();
		recorder.Add("returned from Quit");
	};
	thread_id thread = looper->Run();
	looper->PostMessage(kNumber);
	entered.Wait();

	std::atomic<int> results{0};
	std::atomic<int> successes{0};
	std::vector<std::thread> waiters;
	for (int i = 0; i < 4; i++) {
		waiters.emplace_back([&] {
			if (looper->Lock())
				++successes;
			++results;
		});
	}
	release.Open();
	for (auto& waiter : waiters)
		waiter.join();
	EXPECT_EQ(results, 4);
	EXPECT_EQ(successes, 0);
	// Its thread ends once the looper has been wholly deleted.
	ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
	EXPECT_TRUE(deleted);
	// Quit() in the looper's own thread does not return.
	EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"L:WillQuit"}));
}

TEST(Looper, QuitRequestedDecidesOnQuitRequests)
{
	Recorder recorder;
	std::atomic<bool> deleted{false};
	auto* looper = new RecordingLooper("L", &recorder, &deleted);
	looper->fAgreeToQuit = false;
	thread_id thread = looper->Run();
	looper->PostMessage(B_QUIT_REQUESTED);
	looper->PostMessage(kNumber);
	ASSERT_TRUE(recorder.WaitForCount(2));
	EXPECT_FALSE(deleted);

	ASSERT_TRUE(looper->Lock());
	looper->fAgreeToQuit = true;
	looper->Unlock();
	looper->PostMessage(B_QUIT_REQUESTED);
	// Its thread ends once the looper has been wholly deleted.
	ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
	EXPECT_TRUE(deleted);
	EXPECT_EQ(recorder.Events(),
	          (std::vector<std::string>{"L:QuitRequested(locked)", "L:numb",
	                                    "L:QuitRequested(locked)", "L:WillQuit"}));
}

TEST(Looper, CurrentMessageAndTargetHandlers)
{
	Recorder recorder;
	std::atomic<bool> handlerDeleted{false};
	auto* looper = new RecordingLooper("L", &recorder);
	auto* handler = new RecordingHandler("H", &recorder, &handlerDeleted);
	auto* gone = new RecordingHandler("G", &recorder);
	looper->AddHandler(handler);
	looper->AddHandler(gone);
	bool sawCurrent = false;
	looper->fAction = [&](RecordingLooper* self, BMessage* message) {
		sawCurrent = self->CurrentMessage() == message;
	};
	EXPECT_EQ(looper->CurrentMessage(), nullptr);

	BMessage forHandler = Numbered(kNumber, 1);
	BMessage forGone = Numbered(kNumber, 2);
	EXPECT_EQ(looper->PostMessage(&forHandler, handler), B_OK);
	EXPECT_EQ(looper->PostMessage(&forGone, gone), B_OK);
	delete gone; // before its message is dispatched
	looper->PostMessage(kNumber);

	RecordingHandler stranger("S", &recorder);
	EXPECT_EQ(looper->PostMessage(&forHandler, &stranger), B_MISMATCHED_VALUES);

	looper->Run();
	ASSERT_TRUE(recorder.WaitForCount(2));
	EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"H:numb:1", "L:numb"}));
	EXPECT_TRUE(sawCurrent);

	looper->Lock();
	looper->Quit();
	// Handlers belong to whoever made them; the looper only lets them go.
	EXPECT_FALSE(handlerDeleted);
	EXPECT_EQ(handler->Looper(), nullptr);
	delete handler;
}

TEST(Looper, PostingToAFullQueueDoesNotWait)
{
	Recorder recorder;
	auto* looper = new RecordingLooper("L", &recorder, nullptr, 2);
	EXPECT_EQ(looper->PostMessage(kNumber), B_OK);
	EXPECT_EQ(looper->PostMessage(kNumber), B_OK);
	EXPECT_EQ(looper->PostMessage(kNumber), B_WOULD_BLOCK);
	// Never run: deleted at once, with its queue.
	looper->Quit();
	EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"L:WillQuit"}));
}
