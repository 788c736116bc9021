#ifndef KORVANE_EXCHANGE_H
#define KORVANE_EXCHANGE_H

#include <vector>

#include "Channel.h"
#include "SupportDefs.h"

// One command exchange with the recorder over its channel: command send,
// length poll, reply read, all under the caller's device lock. Its callers
// say how the poll's length byte reads and which failing step ends the
// exchange with which message; it never calls back up into them.
class Exchange
{
public:
	// Reply offsets. A title reply holds its text from byte 25; one of
	// exactly 25 bytes holds no title.
	static const int32 kTitleOffset = 25;
	// The position query's reply: the track index, then the time in BCD.
	static const int32 kPositionTrackByte = 36;
	static const int32 kPositionMinuteByte = 38;
	static const int32 kPositionSecondByte = 39;
	static const int32 kPositionFrameByte = 40;
	// The track length query's reply: the length in BCD.
	static const int32 kLengthMinuteByte = 28;
	static const int32 kLengthSecondByte = 29;
	static const int32 kLengthFrameByte = 30;
	// The track count query's reply: the count.
	static const int32 kTrackCountByte = 24;

	// How the poll's length byte reads: the transport and position
	// exchanges read it as signed, so that 0x80 and up is a negative, hence
	// refused, length; the disc and track queries as 0 to 255.
	enum class Length { kSigned, kUnsigned };

	// Which reply lengths end the exchange before the read.
	enum class Refuse {
		kNothing,
		// 0 and below.
		kEmpty,
		// 0 and below, and 19: the recorder's refusal of a title query.
		kEmptyOrRejected,
	};

	// How each step may end the exchange, and what it then prints on
	// standard error. A null send message lets a failed send go on to the
	// poll; a null read message lets a failed read count as the answer.
	struct Steps {
		const char* send;
		Refuse refuse;
		const char* length;
		const char* read;
	};

	Exchange(Channel& channel, Length length);

	// The command send's result: bytes moved, or negative.
	ssize_t Send(const uint8* command, uint16 length);
	// The command send; false only after a failure that steps.send reports.
	bool Send(const uint8* command, uint16 length, const Steps& steps);
	// Length poll, then the reply read of that many bytes into reply, zeroed
	// first. The bytes moved, or -1 after a step ended the exchange. A
	// failed read that steps.read lets through moves 0 bytes. An interim
	// reply (status 0x0F) is not the answer: the poll is repeated, with a
	// short wait between polls, until the final reply has been read; none
	// within a few seconds, or the device gone meanwhile, ends the exchange
	// with the length message (the read message when there is none).
	ssize_t Fetch(const Steps& steps, std::vector<uint8>& reply);
	// Send, then Fetch; -1 when either ended the exchange.
	ssize_t Query(const uint8* command, uint16 length, const Steps& steps,
	              std::vector<uint8>& reply);
	// A title query: a new text holding the reply from byte 25, cut at its
	// first zero byte, or a copy of untitled for a reply of exactly 25
	// bytes. Null on failure; a reply too short for the title is refused
	// with the length message.
	char* QueryTitle(const uint8* command, uint16 length, const Steps& steps, const char* untitled);

	// BCD byte to its value: high nibble times 10 plus the low one,
	// unchecked.
	static int32 FromBCD(uint8 value) { return (value >> 4) * 10 + (value & 0x0F); }

private:
	int32 Poll();
	ssize_t ReadReply(int32 length, const Steps& steps, std::vector<uint8>& reply);
	ssize_t AwaitFinal(const Steps& steps, std::vector<uint8>& reply);

	Channel& fChannel;
	Length fLength;
};

#endif
