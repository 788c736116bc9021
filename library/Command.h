#ifndef KORVANE_COMMAND_H
#define KORVANE_COMMAND_H

#include <vector>

#include "Channel.h"
#include "Exchange.h"
#include "SupportDefs.h"

// A command whose reply tells whether the recorder took it: the exchange
// (which waits for a late reply and out a deck's interim one), then the
// reply's status byte. The caller holds the device lock.
namespace Command
{

// kNotImplemented: the recorder answered 0x08, it does not know the
// command; a refusal too. kFailed: the recorder cannot have taken it (the
// send failed, or the reply was too short). kUnanswered: the command went
// out and no reply came, so the recorder may have done it.
enum Outcome { kAccepted, kRefused, kNotImplemented, kFailed, kUnanswered };

// The reply lands in reply whatever the outcome. A refusal or a failed
// transfer prints "<tag>:\t..." on standard error; so does a reply shorter
// than least, which counts as failed.
Outcome Run(Channel& channel, const std::vector<uint8>& command, std::vector<uint8>& reply,
            const char* tag, size_t least = 1,
            Exchange::Patience patience = Exchange::Patience::kCommand);

// The reply to a command already sent.
Outcome Finish(Channel& channel, std::vector<uint8>& reply, const char* tag, size_t least = 1);

// As Run, but a refusal is not told: the caller tries another way first.
Outcome Attempt(Channel& channel, const std::vector<uint8>& command, std::vector<uint8>& reply,
                const char* tag, size_t least = 1);

// Tells a refusal (kRefused or kNotImplemented) as Run does.
void TellRefusal(Outcome refused, const char* tag);

// The track count query's answer, or -1 after a message.
int32 CountTracks(Channel& channel, const char* tag);

// 16-bit big-endian number at reply[at].
inline int32 Big16(const std::vector<uint8>& reply, size_t at)
{
	return reply[at] << 8 | reply[at + 1];
}

} // namespace Command

#endif
