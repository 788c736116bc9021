#include "Command.h"

#include <string>

#include "CommandBytes.h"
#include "Log.h"

namespace Command
{

namespace
{

// The messages of one command, each a line tagged with the operation.
struct Messages {
	explicit Messages(const char* tag)
	    : failed(std::string(tag) + ":\tBad return code\n"),
	      none(std::string(tag) + ":\tNo reply from the recorder\n")
	{
	}

	Exchange::Steps Steps() const
	{
		return {failed.c_str(), Exchange::Refuse::kEmpty, none.c_str(), none.c_str()};
	}

	std::string failed;
	std::string none;
};

Outcome Judge(ssize_t moved, std::vector<uint8>& reply, const char* tag, size_t least, bool tell)
{
	if (moved < 0)
		return kUnanswered;
	reply.resize(static_cast<size_t>(moved));
	// The status byte first: a refusal frame of any length is a refusal.
	if (reply.empty() ||
	    (reply[0] != Exchange::kStatusAccepted && reply[0] != Exchange::kStatusImplemented)) {
		const Outcome refused = !reply.empty() && reply[0] == Exchange::kStatusNotImplemented
		                            ? kNotImplemented
		                            : kRefused;
		if (tell)
			TellRefusal(refused, tag);
		return refused;
	}
	if (reply.size() < least) {
		Log::Error("%s:\tReply too short\n", tag);
		return kFailed;
	}
	return kAccepted;
}

Outcome Exchanged(Channel& channel, const std::vector<uint8>& command, std::vector<uint8>& reply,
                  const char* tag, size_t least, Exchange::Patience patience, bool tell)
{
	const Messages messages(tag);
	Exchange exchange(channel, Exchange::Length::kUnsigned, patience);
	if (!exchange.Send(command.data(), static_cast<uint16>(command.size()), messages.Steps()))
		return kFailed;
	return Judge(exchange.Fetch(messages.Steps(), reply), reply, tag, least, tell);
}

} // namespace

Outcome Run(Channel& channel, const std::vector<uint8>& command, std::vector<uint8>& reply,
            const char* tag, size_t least, Exchange::Patience patience)
{
	return Exchanged(channel, command, reply, tag, least, patience, true);
}

Outcome Finish(Channel& channel, std::vector<uint8>& reply, const char* tag, size_t least)
{
	const Messages messages(tag);
	return Judge(Exchange(channel, Exchange::Length::kUnsigned).Fetch(messages.Steps(), reply),
	             reply, tag, least, true);
}

Outcome Attempt(Channel& channel, const std::vector<uint8>& command, std::vector<uint8>& reply,
                const char* tag, size_t least)
{
	return Exchanged(channel, command, reply, tag, least, Exchange::Patience::kCommand, false);
}

void TellRefusal(Outcome refused, const char* tag)
{
	if (refused == kNotImplemented)
		Log::Error("%s:\tNot implemented by the recorder\n", tag);
	else
		Log::Error("%s:\tRefused by the recorder\n", tag);
}

int32 CountTracks(Channel& channel, const char* tag)
{
	std::vector<uint8> reply;
	if (Run(channel, CommandBytes::TrackCount(), reply, tag, Exchange::kTrackCountByte + 1) !=
	    kAccepted)
		return -1;
	return reply[Exchange::kTrackCountByte];
}

} // namespace Command
