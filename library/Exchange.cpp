#include "Exchange.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "Log.h"

namespace
{

const int32 kRejectedLength = 19;

// Reply byte 0 of an interim reply: a deck has taken the command and gives
// the final reply later.
const uint8 kStatusInterim = 0x0F;
// How often, and for how long, the final reply is polled for.
const std::chrono::milliseconds kFinalReplyWait(10);
const std::chrono::seconds kFinalReplyBound(5);

bool Refused(Exchange::Refuse refuse, int32 length)
{
	switch (refuse) {
	case Exchange::Refuse::kNothing:
		return false;
	case Exchange::Refuse::kEmpty:
		return length <= 0;
	case Exchange::Refuse::kEmptyOrRejected:
		return length <= 0 || length == kRejectedLength;
	}
	return false;
}

void Report(const char* message)
{
	if (message != nullptr)
		Log::Write(KORVANE_LOG_ERROR, message);
}

} // namespace

Exchange::Exchange(Channel& channel, Length length) : fChannel(channel), fLength(length) {}

ssize_t Exchange::Send(const uint8* command, uint16 length)
{
	return fChannel.Send(command, length);
}

int32 Exchange::Poll()
{
	// A failed poll reads as length 0.
	const int32 length = std::max<int32>(fChannel.Poll(), 0);
	return fLength == Length::kSigned ? static_cast<int8>(length) : length;
}

bool Exchange::Send(const uint8* command, uint16 length, const Steps& steps)
{
	if (Send(command, length) >= 0 || steps.send == nullptr)
		return true;
	Report(steps.send);
	return false;
}

ssize_t Exchange::Fetch(const Steps& steps, std::vector<uint8>& reply)
{
	const ssize_t moved = ReadReply(Poll(), steps, reply);
	if (moved > 0 && reply[0] == kStatusInterim)
		return AwaitFinal(steps, reply);
	return moved;
}

ssize_t Exchange::ReadReply(int32 length, const Steps& steps, std::vector<uint8>& reply)
{
	if (Refused(steps.refuse, length)) {
		Report(steps.length);
		return -1;
	}
	reply.assign(length > 0 ? length : 0, 0);
	const ssize_t moved = fChannel.Read(reply.data(), static_cast<uint16>(reply.size()));
	if (moved >= 0)
		return moved;
	if (steps.read == nullptr)
		return 0;
	Report(steps.read);
	return -1;
}

ssize_t Exchange::AwaitFinal(const Steps& steps, std::vector<uint8>& reply)
{
	// The recorder announces nothing until the final reply is ready; an
	// interim reply may come again meanwhile.
	const auto bound = std::chrono::steady_clock::now() + kFinalReplyBound;
	while (std::chrono::steady_clock::now() < bound) {
		std::this_thread::sleep_for(kFinalReplyWait);
		const int32 length = Poll();
		// A deck that has gone sends no final reply: no use polling on.
		if (fChannel.IsGone())
			break;
		if (length <= 0)
			continue;
		const ssize_t moved = ReadReply(length, steps, reply);
		if (moved <= 0 || reply[0] != kStatusInterim)
			return moved;
	}
	Report(steps.length != nullptr ? steps.length : steps.read);
	return -1;
}

ssize_t Exchange::Query(const uint8* command, uint16 length, const Steps& steps,
                        std::vector<uint8>& reply)
{
	if (!Send(command, length, steps))
		return -1;
	return Fetch(steps, reply);
}

char* Exchange::QueryTitle(const uint8* command, uint16 length, const Steps& steps,
                           const char* untitled)
{
	std::vector<uint8> reply;
	const ssize_t moved = Query(command, length, steps, reply);
	if (moved < 0)
		return nullptr;
	// Too short to hold a title: no text is taken from past its end.
	if (moved < kTitleOffset) {
		Report(steps.length);
		return nullptr;
	}
	if (reply.size() == static_cast<size_t>(kTitleOffset))
		return strdup(untitled);
	return strndup(reinterpret_cast<const char*>(reply.data() + kTitleOffset),
	               static_cast<size_t>(moved - kTitleOffset));
}
