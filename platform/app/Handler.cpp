#include "Handler.h"

#include <atomic>
#include <map>
#include <mutex>

#include "Looper.h"
#include "LooperPort.h"
#include "MessageFilter.h"

namespace
{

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
    : fName(name != nullptr ? name : ""), fLooper(nullptr), fNextHandler(nullptr),
      fFilters(nullptr), fToken(gNextToken++)
{
}

BHandler::~BHandler()
{
	if (fLooper != nullptr && fLooper != this)
		fLooper->RemoveHandler(this);
	DeleteFilters(fFilters);
}

void BHandler::MessageReceived(BMessage* message)
{
	if (fNextHandler != nullptr && fNextHandler != this)
		fNextHandler->MessageReceived(message);
}

BLooper* BHandler::Looper() const
{
	return fLooper;
}

void BHandler::SetName(const char* name)
{
	fName = name != nullptr ? name : "";
}

const char* BHandler::Name() const
{
	return fName.c_str();
}

void BHandler::SetNextHandler(BHandler* handler)
{
	fNextHandler = handler;
}

BHandler* BHandler::NextHandler() const
{
	return fNextHandler;
}

void BHandler::AddFilter(BMessageFilter* filter)
{
	if (filter == nullptr || filter->fOwner != nullptr || filter->fCommonOwner != nullptr)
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

void BHandler::SetFilterList(BList* filters)
{
	DeleteFilters(fFilters);
	fFilters = nullptr;
	if (filters == nullptr)
		return;
	for (int32 i = 0; i < filters->CountItems(); i++)
		AddFilter(static_cast<BMessageFilter*>(filters->ItemAt(i)));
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

status_t BHandler::LockLooperWithTimeout(bigtime_t timeout)
{
	BLooper* looper = fLooper;
	if (looper == nullptr)
		return B_BAD_VALUE;
	return looper->LockWithTimeout(timeout);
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
