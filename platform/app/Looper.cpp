#include "Looper.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "LooperPort.h"
#include "Message.h"
#include "MessageFilter.h"

using platform::LooperPort;
using platform::LooperRegistry;

namespace
{

// Thrown by Quit() in the looper's own thread and caught by Loop(), so
// that Quit() does not return there.
struct QuitSignal {
};

// How deep the calling thread is in dispatches of its looper.
thread_local int tDispatchDepth = 0;

} // namespace

BLooper::BLooper(const char* name, int32 priority, int32 portCapacity)
    : BHandler(name), fPort(std::make_shared<LooperPort>(this, portCapacity)),
      fCurrentMessage(nullptr), fThread(-1), fPriority(priority), fRunCalled(false),
      fOwnThreadQuits(false)
{
	fLooper = this;
	LooperRegistry::Add(this, fPort);
}

BLooper::~BLooper()
{
	Retire();
	for (BHandler* handler : fHandlers)
		handler->fLooper = nullptr;
	fHandlers.clear();
	delete fCurrentMessage;
	fCurrentMessage = nullptr;
	fLooper = nullptr;
	// The deleting thread took the lock to retire the looper; the port
	// outlives us, so it can be given back now.
	fPort->ReleaseAll();
	LooperRegistry::Forget(this);
}

void BLooper::Retire()
{
	if (!fPort->IsAlive())
		return;
	// Wait for anyone working on the looper to finish first.
	fPort->Lock(B_INFINITE_TIMEOUT);
	LooperRegistry::Retire(this);
	fPort->Close();
}

status_t BLooper::Post(BMessage* message, int32 targetToken, int32 replyToken)
{
	message->fTargetToken = targetToken;
	message->fReplyToken = replyToken;
	status_t status = fPort->Push(message, 0);
	if (status != B_OK)
		delete message;
	return status;
}

status_t BLooper::PostMessage(uint32 command)
{
	BMessage message(command);
	return PostMessage(&message, nullptr, nullptr);
}

status_t BLooper::PostMessage(BMessage* message)
{
	return PostMessage(message, nullptr, nullptr);
}

status_t BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo)
{
	BMessage message(command);
	return PostMessage(&message, handler, replyTo);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	if (handler != nullptr && handler->Looper() != this)
		return B_MISMATCHED_VALUES;
	// Null, like the looper itself, names the looper.
	int32 target = handler == nullptr ? 0 : handler->Token();
	return Post(new BMessage(*message), target, replyTo != nullptr ? replyTo->Token() : 0);
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (handler == nullptr)
		return;
	// A quit request is the looper's unless it names another handler.
	if (message->what == B_QUIT_REQUESTED && (handler == this || message->fTargetToken == 0)) {
		if (QuitRequested())
			Quit();
		return;
	}
	handler->MessageReceived(message);
}

void BLooper::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}

BMessage* BLooper::CurrentMessage() const
{
	return fCurrentMessage;
}

void BLooper::AddHandler(BHandler* handler)
{
	if (handler == nullptr || handler->fLooper != nullptr)
		return;
	handler->fLooper = this;
	fHandlers.push_back(handler);
}

bool BLooper::RemoveHandler(BHandler* handler)
{
	if (handler == nullptr || handler == this || handler->fLooper != this)
		return false;
	fHandlers.erase(std::remove(fHandlers.begin(), fHandlers.end(), handler), fHandlers.end());
	handler->fLooper = nullptr;
	return true;
}

thread_id BLooper::Run()
{
	if (fRunCalled)
		return Thread();
	fRunCalled = true;
	char name[B_OS_NAME_LENGTH];
	std::snprintf(name, sizeof(name), "%s", Name());
	thread_id thread = spawn_thread(ThreadEntry, name, fPriority, this);
	if (thread < 0) {
		fRunCalled = false;
		return thread;
	}
	fThread = thread;
	fPort->SetThread(thread);
	// The caller may hold the lock (a window shown under its lock); the
	// thread then waits for it like anyone else.
	resume_thread(thread);
	return thread;
}

status_t BLooper::ThreadEntry(void* data)
{
	BLooper* looper = static_cast<BLooper*>(data);
	std::shared_ptr<LooperPort> port = looper->fPort;
	looper->Loop();
	// After a quit in its own thread Loop() still holds the lock.
	if (port->IsLockedByCaller() || port->Lock(B_INFINITE_TIMEOUT) == B_OK) {
		looper->WillQuit();
		looper->Retire();
		delete looper;
	}
	port->ReleaseAll();
	port->SetLoopEnded();
	return B_OK;
}

void BLooper::Loop()
{
	while (!fOwnThreadQuits) {
		BMessage* message = fPort->Next();
		if (message == nullptr)
			break;
		if (fPort->Lock(B_INFINITE_TIMEOUT) != B_OK) {
			delete message;
			break;
		}
		bool quit = false;
		++tDispatchDepth;
		try {
			DispatchOne(message);
		} catch (QuitSignal&) {
			quit = true;
		}
		--tDispatchDepth;
		delete fCurrentMessage;
		fCurrentMessage = nullptr;
		// Keep the lock: nobody may take it between the quit and the end.
		if (quit)
			break;
		fPort->Unlock();
	}
}

BHandler* BLooper::ResolveTarget(int32 token) const
{
	if (token == 0 || token == Token())
		return const_cast<BLooper*>(this);
	for (BHandler* handler : fHandlers) {
		if (handler->Token() == token)
			return handler;
	}
	return nullptr;
}

bool BLooper::RunFilters(BList* filters, BMessage* message, BHandler** target)
{
	if (filters == nullptr)
		return true;
	// A filter may remove (and delete) filters of the list while it runs.
	BList snapshot(*filters);
	for (int32 i = 0; i < snapshot.CountItems(); i++) {
		auto* filter = static_cast<BMessageFilter*>(snapshot.ItemAt(i));
		if (!filters->HasItem(filter) || !filter->AppliesTo(message))
			continue;
		if (filter->Filter(message, target) == B_SKIP_MESSAGE)
			return false;
		if (*target == nullptr || ((*target)->Looper() != this))
			return false;
	}
	return true;
}

void BLooper::DispatchOne(BMessage* message)
{
	fCurrentMessage = message;
	BHandler* target = ResolveTarget(message->fTargetToken);
	// The handler it was meant for has gone: nobody gets it.
	if (target == nullptr)
		return;
	if (!RunFilters(target->FilterList(), message, &target))
		return;
	DispatchMessage(message, target);
}

void BLooper::Quit()
{
	std::shared_ptr<LooperPort> port = LooperRegistry::Find(this);
	if (port == nullptr)
		return;
	if (port->Thread() == find_thread(nullptr)) {
		// Outside a dispatch (the looper is already ending) there is
		// nothing left to end.
		if (tDispatchDepth > 0)
			throw QuitSignal();
		return;
	}
	if (port->Lock(B_INFINITE_TIMEOUT) != B_OK)
		return;
	if (port->Thread() < 0) {
		// No thread to end: delete at once, under the lock.
		WillQuit();
		Retire();
		delete this;
		port->ReleaseAll();
		return;
	}
	port->PushQuit();
	port->ReleaseAll();
	port->WaitLoopEnded();
}

bool BLooper::QuitRequested()
{
	return true;
}

bool BLooper::Lock()
{
	std::shared_ptr<LooperPort> port = LooperRegistry::Find(this);
	return port != nullptr && port->Lock(B_INFINITE_TIMEOUT) == B_OK;
}

void BLooper::Unlock()
{
	std::shared_ptr<LooperPort> port = LooperRegistry::Find(this);
	if (port != nullptr)
		port->Unlock();
}

status_t BLooper::LockWithTimeout(bigtime_t timeout)
{
	std::shared_ptr<LooperPort> port = LooperRegistry::Find(this);
	if (port == nullptr)
		return B_BAD_VALUE;
	return port->Lock(timeout);
}

bool BLooper::IsLocked() const
{
	std::shared_ptr<LooperPort> port = LooperRegistry::Find(this);
	return port != nullptr && port->IsLockedByCaller();
}

thread_id BLooper::Thread() const
{
	return fPort->Thread();
}

void BLooper::WillQuit() {}

void BLooper::MarkAsWindow()
{
	fPort->MarkAsWindow();
}
