/*
 * Runs messages through filters attached to handlers and checks, by the recorded events, who saw
 * what. A looper thread delivers each message: the target's filters are asked in the order they
 * were added, and each may pass the message on, drop it, send it to another handler or even end
 * the looper. Tests post from their own thread, wait until the expected events are in, and only
 * then compare. Handlers are deleted under the looper's lock or after its thread has ended. The
 * last test needs no looper and covers who deletes a filter.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "MessageFilter.h"
#include "TestLoopers.h"

namespace
{

constexpr uint32 kOther = FourCharCode("othr");
constexpr uint32 kMarker = FourCharCode("mark");

// Records what it sees and answers as told; can send the message elsewhere.
class ScriptedFilter : public BMessageFilter
{
public:
	// Answers for kOther only; lets everything else through.
	ScriptedFilter(const char* name, Recorder* recorder, filter_result answer,
	               std::atomic<int>* deleted = nullptr, message_delivery delivery = B_ANY_DELIVERY,
	               message_source source = B_ANY_SOURCE)
	    : BMessageFilter(delivery, source), fName(name), fRecorder(recorder), fAnswer(answer),
	      fDeleted(deleted)
	{
	}
	// Lets a test count deletions; without a counter nothing is noted.
	~ScriptedFilter() override
	{
		if (fDeleted != nullptr)
			++*fDeleted;
	}
	filter_result Filter(BMessage* message, BHandler** target) override
	{
		if (message->what != kOther)
			return B_DISPATCH_MESSAGE;
		// Recorded before the answer is given, so a filter that skips the message still shows that
		// it was asked.
		fRecorder->Add(Describe(fName, message));
		// Changing the target takes effect only if the message is also let through.
		if (fRetarget != nullptr)
			*target = fRetarget;
		return fAnswer;
	}
	BHandler* fRetarget = nullptr;

private:
	const char* fName;
	Recorder* fRecorder;
	filter_result fAnswer;
	std::atomic<int>* fDeleted;
};

// Lets every key through but Enter, like an edit field's key filter.
class EnterFilter : public BMessageFilter
{
public:
	EnterFilter(Recorder* recorder, BLooper* window)
	    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE), fRecorder(recorder), fWindow(window)
	{
	}
	filter_result Filter(BMessage* message, BHandler**) override
	{
		if (message->what != B_KEY_DOWN)
			return B_DISPATCH_MESSAGE;
		const char* bytes = nullptr;
		// A key message without a "bytes" string passes like an ordinary key.
		if (message->FindString("bytes", &bytes) != B_OK || bytes[0] != '\n')
			return B_DISPATCH_MESSAGE;
		fRecorder->Add("enter caught");
		fWindow->Quit(); // from the looper's own thread: does not return
		// Shows up in the events only if Quit came back; the expected list has no such entry.
		fRecorder->Add("returned from Quit");
		return B_SKIP_MESSAGE;
	}

private:
	Recorder* fRecorder;
	BLooper* fWindow;
};

BMessage Key(const char* bytes)
{
	BMessage key(B_KEY_DOWN);
	key.AddString("bytes", bytes);
	key.AddInt32("modifiers", 0);
	// The value of the first byte: 97 for "a", 10 for Enter.
	key.AddInt32("n", static_cast<int32>(bytes[0]));
	return key;
}

} // namespace

TEST(Filter, ResultsDecideWhetherTheHandlerSeesTheMessage)
{
	struct Case {
		filter_result first;
		filter_result second;
		std::vector<std::string> events;
	};
	// A skip ends the chain: in the last case the second filter is not asked, although it would
	// have let the message through.
	const Case cases[] = {
	    {B_DISPATCH_MESSAGE, B_DISPATCH_MESSAGE, {"first:othr", "second:othr", "V:othr"}},
	    {B_DISPATCH_MESSAGE, B_SKIP_MESSAGE, {"first:othr", "second:othr"}},
	    {B_SKIP_MESSAGE, B_DISPATCH_MESSAGE, {"first:othr"}},
	};
	for (const Case& c : cases) {
		Recorder recorder;
		auto* looper = new RecordingLooper("W", &recorder);
		auto* view = new RecordingHandler("V", &recorder);
		looper->AddHandler(view);
		// The handler takes over both filters, so deleting the view below deletes them too.
		view->AddFilter(new ScriptedFilter("first", &recorder, c.first));
		view->AddFilter(new ScriptedFilter("second", &recorder, c.second));
		looper->Run();
		looper->PostMessage(kOther, view);
		// Messages are handled in order, so once the marker is recorded, a missing "V:othr" means
		// that it was dropped and is not merely late.
		looper->PostMessage(kMarker, looper); // all before it is done
		ASSERT_TRUE(WaitFor([&] {
			auto events = recorder.Events();
			return !events.empty() && events.back() == "W:mark";
		}));
		auto events = recorder.Events();
		// The marker only serves the waiting and is taken out before the comparison.
		events.erase(std::remove_if(events.begin(), events.end(),
		                            [](const std::string& e) { return e == "W:mark"; }),
		             events.end());
		EXPECT_EQ(events, c.events);
		// The lock keeps the looper's thread from dispatching to the view while it is removed and
		// deleted.
		looper->Lock();
		looper->RemoveHandler(view);
		delete view;
		looper->Quit();
	}
}

TEST(Filter, DeliveryAndSourceAndRetargeting)
{
	Recorder recorder;
	auto* looper = new RecordingLooper("W", &recorder);
	auto* view = new RecordingHandler("V", &recorder);
	auto* other = new RecordingHandler("O", &recorder);
	looper->AddHandler(view);
	looper->AddHandler(other);
	// Dropped-delivery and remote-source filters never apply here.
	view->AddFilter(
	    new ScriptedFilter("dropped", &recorder, B_SKIP_MESSAGE, nullptr, B_DROPPED_DELIVERY));
	// Had this filter or the one before been asked, it would have recorded the message and skipped
	// it, and "O:othr" would be missing.
	view->AddFilter(new ScriptedFilter("remote", &recorder, B_SKIP_MESSAGE, nullptr, B_ANY_DELIVERY,
	                                   B_REMOTE_SOURCE));
	auto* redirect = new ScriptedFilter("redirect", &recorder, B_DISPATCH_MESSAGE);
	redirect->fRetarget = other;
	view->AddFilter(redirect);

	looper->Run();
	BMessage key = Key("a");
	looper->PostMessage(&key, view);
	looper->PostMessage(kOther, view);
	// Three events in all: the key reaches V, as the redirecting filter passes what is not kOther,
	// then the filter records kOther and O receives it.
	ASSERT_TRUE(recorder.WaitForCount(3));
	EXPECT_EQ(recorder.Events(),
	          (std::vector<std::string>{"V:_KYD:97", "redirect:othr", "O:othr"}));

	looper->Lock();
	// Still attached when deleted, unlike in the test above; the lock is held for this as well.
	delete view;
	delete other;
	looper->Quit();
}

TEST(Filter, KeyFilterLetsKeysThroughAndEndsTheLooperOnEnter)
{
	Recorder recorder;
	std::atomic<bool> deleted{false};
	auto* window = new RecordingLooper("W", &recorder, &deleted);
	auto* field = new RecordingHandler("T", &recorder);
	window->AddHandler(field);
	field->AddFilter(new EnterFilter(&recorder, window));
	// Queued before the looper runs: once Enter has ended it, the window is
	// gone and may not be posted to.
	BMessage a = Key("a"), enter = Key("\n"), after = Key("b");
	window->PostMessage(&a, field);
	window->PostMessage(&enter, field);
	window->PostMessage(&after, field);
	// The id is kept because the window object is gone by the time the test waits; the wait needs
	// only the thread.
	thread_id thread = window->Run();
	// Its thread ends once the looper has been wholly deleted.
	ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
	// "b" was queued behind Enter and must leave no event: the looper ends without handling the
	// rest of its queue.
	EXPECT_TRUE(deleted);
	EXPECT_EQ(recorder.Events(),
	          (std::vector<std::string>{"T:_KYD:97", "enter caught", "W:WillQuit"}));
	// The field and its filter outlive the window here; the field goes with
	// its filter.
	delete field;
}

TEST(Filter, HandlersOwnTheirFilters)
{
	Recorder recorder;
	std::atomic<int> deleted{0};
	auto* kept = new ScriptedFilter("kept", &recorder, B_DISPATCH_MESSAGE, &deleted);
	auto* removed = new ScriptedFilter("removed", &recorder, B_DISPATCH_MESSAGE, &deleted);
	{
		RecordingHandler handler("H", &recorder);
		handler.AddFilter(kept);
		handler.AddFilter(removed);
		RecordingHandler second("S", &recorder);
		second.AddFilter(kept); // attached elsewhere: ignored
		EXPECT_EQ(second.FilterList(), nullptr);
		// Removal hands the filter back to the caller, so it survives the handler and is deleted
		// by hand below.
		EXPECT_TRUE(handler.RemoveFilter(removed));
		EXPECT_FALSE(handler.RemoveFilter(removed));
		EXPECT_EQ(handler.FilterList()->CountItems(), 1);
	}
	// The count is one for "kept", deleted with its handler. Had the second handler taken it as
	// well, it would have been deleted twice.
	EXPECT_EQ(deleted, 1);
	delete removed;
	EXPECT_EQ(deleted, 2);
}
