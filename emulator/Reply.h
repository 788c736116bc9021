#ifndef KORVANE_EMULATOR_REPLY_H
#define KORVANE_EMULATOR_REPLY_H

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// The byte helpers every part of the command set builds its replies with.
namespace emu::reply
{

using Bytes = std::vector<uint8_t>;

// Status bytes (reply byte 0).
constexpr uint8_t kNotImplemented = 0x08;
constexpr uint8_t kAccepted = 0x09;
constexpr uint8_t kRejected = 0x0A;

// A command pattern: -1 matches any byte.
inline bool Matches(const Bytes& command, std::initializer_list<int> pattern)
{
	if (command.size() != pattern.size())
		return false;
	size_t i = 0;
	for (int want : pattern) {
		if (want >= 0 && command[i] != want)
			return false;
		++i;
	}
	return true;
}

inline uint8_t Bcd(int value)
{
	value = std::clamp(value, 0, 99);
	return static_cast<uint8_t>((value / 10) << 4 | (value % 10));
}

inline void PutBig16(Bytes& bytes, size_t at, size_t value)
{
	bytes[at] = static_cast<uint8_t>(value >> 8);
	bytes[at + 1] = static_cast<uint8_t>(value);
}

inline int Big16(const Bytes& bytes, size_t at)
{
	return bytes[at] << 8 | bytes[at + 1];
}

// The command with its status byte replaced: how a recorder refuses.
inline Bytes Echo(const Bytes& command, uint8_t status)
{
	Bytes reply = command;
	if (reply.empty())
		reply.push_back(status);
	else
		reply.front() = status;
	return reply;
}

// How a recorder accepts a transport or control command: the echo with the
// FF of byte 3 turned into 00.
inline Bytes Accept(const Bytes& command)
{
	Bytes reply = Echo(command, kAccepted);
	if (reply.size() > 3)
		reply[3] = 0x00;
	return reply;
}

// The first count bytes of the command with the accepted status, then room
// for extra bytes of data.
inline Bytes Head(const Bytes& command, size_t count, size_t total)
{
	Bytes reply(command.begin(), command.begin() + static_cast<long>(count));
	reply.resize(total, 0);
	if (!reply.empty())
		reply.front() = kAccepted;
	return reply;
}

inline void Append(Bytes& reply, size_t at, std::initializer_list<uint8_t> bytes)
{
	std::copy(bytes.begin(), bytes.end(), reply.begin() + static_cast<long>(at));
}

// Samples per second and per frame: positions run in frames of 512 samples.
constexpr int64_t kSampleRate = 44100;
constexpr int64_t kSamplesPerFrame = 512;

// A time as a count of samples.
inline int64_t Samples(int64_t minutes, int64_t seconds, int64_t frames)
{
	return (minutes * 60 + seconds) * kSampleRate + frames * kSamplesPerFrame;
}

// The reply to a title query: the title's lengths, then the title.
inline Bytes TitleReply(const Bytes& command, const std::string& title)
{
	size_t length = title.size();
	Bytes reply = Head(command, 13, 25 + length);
	reply[13] = 0x10;
	PutBig16(reply, 15, length + 6);
	PutBig16(reply, 19, length + 4);
	reply[22] = 0x0A;
	PutBig16(reply, 23, length);
	std::copy(title.begin(), title.end(), reply.begin() + 25);
	return reply;
}

// One chunk of a title read in chunks, from offset on. The first (offset
// 0) is framed as TitleReply with the chunk for the title, but [23–24] hold
// the whole title's length; a later one holds the chunk's length in
// [15–16], its offset in [17–18] and the chunk from [19] on.
inline Bytes TitleChunkReply(const Bytes& command, const std::string& title, size_t offset,
                             size_t most)
{
	const std::string chunk = title.substr(offset, most);
	if (offset == 0) {
		Bytes reply = TitleReply(command, chunk);
		PutBig16(reply, 23, title.size());
		return reply;
	}
	Bytes reply = Head(command, 13, 19 + chunk.size());
	reply[13] = 0x10;
	PutBig16(reply, 15, chunk.size());
	PutBig16(reply, 17, offset);
	std::copy(chunk.begin(), chunk.end(), reply.begin() + 19);
	return reply;
}

} // namespace emu::reply

#endif
