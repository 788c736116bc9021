/*
 * Sends messages through BMessenger to loopers and their handlers, and checks the status the
 * sender gets as well as what arrives. Small queues, on loopers that are not yet running, make a
 * full queue certain instead of a matter of timing. Atomics that start at 1 mean that no result
 * has come yet, as the statuses expected later are other values.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Messenger.h"
#include "TestLoopers.h"

namespace
{

constexpr uint32 kRow = FourCharCode("lsad");

BMessage Row(int32 n)
{
	BMessage message(kRow);
	message.AddInt32("n", n);
	return message;
}

} // namespace

TEST(Messenger, SendWaitsWhileTheQueueIsFull)
{
	Recorder recorder;
	auto* looper = new RecordingLooper("W", &recorder, nullptr, 2);
	BMessenger messenger(looper);
	ASSERT_TRUE(messenger.IsValid());
	BMessage first = Row(1), second = Row(2), third = Row(3);
	ASSERT_EQ(messenger.SendMessage(&first), B_OK);
	ASSERT_EQ(messenger.SendMessage(&second), B_OK);
	// A timeout of 0 fails at once with B_WOULD_BLOCK, while a positive one waits first and then
	// gives B_TIMED_OUT.
	EXPECT_EQ(messenger.SendMessage(&third, nullptr, 0), B_WOULD_BLOCK);
	EXPECT_EQ(messenger.SendMessage(&third, nullptr, 20000), B_TIMED_OUT);

	// Nothing empties the queue until the looper runs, so this send can only
	// finish after Run().
	std::atomic<status_t> sent{1};
	std::thread sender([&] { sent = messenger.SendMessage(&third); });
	EXPECT_EQ(sent.load(), 1);
	looper->Run();
	sender.join();
	EXPECT_EQ(sent.load(), B_OK);
	ASSERT_TRUE(recorder.WaitForCount(3));
	EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"W:lsad:1", "W:lsad:2", "W:lsad:3"}));

	// A looper that has run is locked before Quit(); those never run are quit without it.
	looper->Lock();
	looper->Quit();
}

TEST(Messenger, SendFailsOnceTheTargetHasGone)
{
	Recorder recorder;
	auto* looper = new RecordingLooper("W", &recorder, nullptr, 1);
	BMessenger messenger(looper);
	BMessenger copy(messenger);
	EXPECT_TRUE(copy == messenger);
	BMessage row = Row(1);
	ASSERT_EQ(messenger.SendMessage(&row), B_OK);

	// A sender waiting on the full queue is let go when the looper quits.
	std::atomic<status_t> waiting{1};
	std::thread sender([&] { waiting = copy.SendMessage(&row); });
	looper->Quit(); // never ran: deleted at once
	// The result is the same if the thread only gets to its send after Quit(), so the test needs
	// no particular timing.
	sender.join();
	EXPECT_EQ(waiting.load(), B_BAD_PORT_ID);

	EXPECT_FALSE(messenger.IsValid());
	EXPECT_EQ(messenger.SendMessage(&row), B_BAD_PORT_ID);
	EXPECT_EQ(BMessenger().SendMessage(&row), B_BAD_PORT_ID);
}

TEST(Messenger, TargetsAHandlerOfItsLooper)
{
	Recorder recorder;
	auto* looper = new RecordingLooper("W", &recorder);
	auto* view = new RecordingHandler("V", &recorder);
	looper->AddHandler(view);

	status_t result = B_ERROR;
	// Without a looper argument the messenger takes the handler's own, so a handler that was added
	// to none is B_BAD_VALUE.
	BMessenger toView(view, nullptr, &result);
	EXPECT_EQ(result, B_OK);
	RecordingHandler loose("X", &recorder);
	BMessenger none(&loose, nullptr, &result);
	EXPECT_EQ(result, B_BAD_VALUE);
	EXPECT_FALSE(none.IsValid());
	Recorder elsewhere;
	auto* other = new RecordingLooper("O", &elsewhere);
	// When both are given, the handler must belong to that very looper.
	BMessenger mismatched(view, other, &result);
	EXPECT_EQ(result, B_MISMATCHED_VALUES);
	other->Quit();

	looper->Run();
	BMessage row = Row(4);
	ASSERT_EQ(toView.SendMessage(&row), B_OK);
	ASSERT_TRUE(recorder.WaitForCount(1));
	EXPECT_EQ(recorder.Events()[0], "V:lsad:4");

	looper->Lock();
	// Removed and deleted under the lock, so that the looper's thread cannot be dispatching to it
	// meanwhile.
	looper->RemoveHandler(view);
	delete view;
	looper->Unlock();
	looper->Lock();
	looper->Quit();
}

TEST(Messenger, SendingToTheOwnFullQueueDoesNotDeadlock)
{
	Recorder recorder;
	std::atomic<status_t> fromInside{1};
	auto* looper = new RecordingLooper("W", &recorder, nullptr, 1);
	// Runs in the looper's thread, the only one that empties the queue: waiting for room in the
	// second send would never end. Row(9) has the same code, so handling it runs the action again,
	// until Quit().
	looper->fAction = [&](RecordingLooper* self, BMessage* message) {
		if (message->what != kRow)
			return;
		BMessenger own(self);
		BMessage more = Row(9);
		own.SendMessage(&more); // fills the queue
		fromInside = own.SendMessage(&more);
	};
	looper->Run();
	BMessage row = Row(1);
	BMessenger(looper).SendMessage(&row);
	ASSERT_TRUE(WaitFor([&] { return fromInside.load() != 1; }));
	EXPECT_EQ(fromInside.load(), B_WOULD_BLOCK);
	looper->Lock();
	looper->Quit();
}
