/*
 * Links a message receiver to its looper and keeps the filters that BLooper::DispatchOne runs
 * ahead of it. The looper sets and clears fLooper in AddHandler and RemoveHandler, and locking is
 * passed on through that pointer. A filter's fOwner is set while it is attached, which keeps it
 * out of a second list.
 */
#include "Handler.h"

#include <atomic>
#include <map>
#include <mutex>

#include "Looper.h"
#include "LooperPort.h"
#include "MessageFilter.h"

namespace
{

// Starts at 1 because BLooper::ResolveTarget takes token 0 to mean the looper itself.
std::atomic<int32> gNextToken{1};

void DeleteFilters(BList* filters)
{
	if (filters == nullptr)
		return;
	for (int32 i = 0; i < filters->CountItems(); i++)
		delete static_cast<BMessageFilter*>(filters->ItemAt(i));
	delete filters;
}

} // namespace

BHandler::BHandler(const char* name)
    : fName(name != nullptr ? name : ""), fLooper(nullptr), fFilters(nullptr), fToken(gNextToken++)
{
}

BHandler::~BHandler()
{
	// A looper has already cleared its own fLooper when this base destructor runs.
	if (fLooper != nullptr && fLooper != this)
		fLooper->RemoveHandler(this);
	DeleteFilters(fFilters);
}

void BHandler::MessageReceived(BMessage*) {}

BLooper* BHandler::Looper() const
{
	return fLooper;
}

const char* BHandler::Name() const
{
	return fName.c_str();
}

void BHandler::AddFilter(BMessageFilter* filter)
{
	if (filter == nullptr || filter->fOwner != nullptr)
		return;
	if (fFilters == nullptr)
		fFilters = new BList;
	fFilters->AddItem(filter);
	filter->fOwner = this;
}

bool BHandler::RemoveFilter(BMessageFilter* filter)
{
	if (filter == nullptr || fFilters == nullptr || !fFilters->RemoveItem(filter))
		return false;
	filter->fOwner = nullptr;
	return true;
}

BList* BHandler::FilterList()
{
	return fFilters;
}

bool BHandler::LockLooper()
{
	BLooper* looper = fLooper;
	return looper != nullptr && looper->Lock();
}

void BHandler::UnlockLooper()
{
	if (fLooper != nullptr)
		fLooper->Unlock();
}

int32 BHandler::Token() const
{
	return fToken;
}
