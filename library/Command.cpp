#include "Command.h"

#include <cstdio>
#include <string>

#include "Exchange.h"
#include "MiniDisc.h"

namespace Command
{

namespace
{

const uint8 kAcceptedStatus = 0x09;
const uint8 kImplementedStatus = 0x0C;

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

Exchange DiscExchange(MiniDisc& disc, USBDevice* device)
{
	return Exchange(device, [&disc] { return disc.GetBufferLength(); });
}

Outcome Judge(ssize_t moved, std::vector<uint8>& reply, const char* tag, size_t least)
{
	if (moved < 0)
		return kFailed;
	reply.resize(static_cast<size_t>(moved));
	if (reply.empty() || (reply[0] != kAcceptedStatus && reply[0] != kImplementedStatus)) {
		fprintf(stderr, "%s:\tRefused by the recorder\n", tag);
		return kRefused;
	}
	if (reply.size() < least) {
		fprintf(stderr, "%s:\tReply too short\n", tag);
		return kFailed;
	}
	return kAccepted;
}

} // namespace

Outcome Run(MiniDisc& disc, USBDevice* device, const std::vector<uint8>& command,
            std::vector<uint8>& reply, const char* tag, size_t least)
{
	const Messages messages(tag);
	const ssize_t moved =
	    DiscExchange(disc, device)
	        .Query(command.data(), static_cast<uint16>(command.size()), messages.Steps(), reply);
	return Judge(moved, reply, tag, least);
}

Outcome Finish(MiniDisc& disc, USBDevice* device, std::vector<uint8>& reply, const char* tag,
               size_t least)
{
	const Messages messages(tag);
	return Judge(DiscExchange(disc, device).Fetch(messages.Steps(), reply), reply, tag, least);
}

int32 CountTracks(MiniDisc& disc, USBDevice* device, const char* tag)
{
	const std::vector<uint8> command = {0x00, 0x18, 0x06, 0x02, 0x10, 0x10, 0x01, 0x30, 0x00,
	                                    0x10, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
	std::vector<uint8> reply;
	if (Run(disc, device, command, reply, tag, Exchange::kTrackCountByte + 1) != kAccepted)
		return -1;
	return reply[Exchange::kTrackCountByte];
}

} // namespace Command
