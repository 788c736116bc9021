// The status queries of the recorder: disc flags, disc capacity, the
// operating status blocks, the wide-character titles that this model
// never holds, and the disc title read in chunks.
#include "Recorder.h"
#include "Reply.h"

namespace emu
{

using namespace reply;

namespace
{

// Disc flags (the last byte of the flags reply).
constexpr uint8_t kDiscWritable = 0x10;
constexpr uint8_t kDiscWriteProtected = 0x40;

// Presence byte of the status block.
constexpr uint8_t kDiscPresent = 0x40;
constexpr uint8_t kNoDisc = 0x80;

// Operating status numbers.
constexpr uint16_t kOperatingStopped = 0xC5FF;
constexpr uint16_t kOperatingPlaying = 0xC375;
constexpr uint16_t kOperatingPaused = 0xC37D;
constexpr uint16_t kOperatingFastForward = 0xC33F;
constexpr uint16_t kOperatingRewind = 0xC34F;
constexpr uint16_t kOperatingNoDisc = 0xFF10;

// A count of samples as hours (two BCD bytes), minutes, seconds and frames.
void PutTime(Bytes& reply, size_t at, int64_t samples)
{
	const int64_t seconds = samples / kSampleRate;
	PutBig16(reply, at, Bcd(static_cast<int>(seconds / 3600)));
	reply[at + 2] = Bcd(static_cast<int>(seconds / 60 % 60));
	reply[at + 3] = Bcd(static_cast<int>(seconds % 60));
	reply[at + 4] = Bcd(static_cast<int>(samples % kSampleRate / kSamplesPerFrame));
}

// How many times its own length a track takes of the disc's SP time: LP2
// and mono take half, LP4 a quarter.
int64_t Density(const EmuTrack& track)
{
	if (track.encoding == kEncodingLP4)
		return 4;
	if (track.encoding == kEncodingLP2 || track.channels == kChannelsMono)
		return 2;
	return 1;
}

} // namespace

std::optional<Bytes> Recorder::AnswerStatus(const Bytes& command)
{
	if (Matches(command,
	            {0x00, 0x18, 0x06, 0x01, 0x10, 0x10, 0x00, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x0B})) {
		if (!fDisc.present)
			return Echo(command, kStatusRejected);
		Bytes reply = Head(command, 13, 14);
		reply[7] = 0x10;
		reply[13] = kDiscWritable | (fDisc.writeProtected ? kDiscWriteProtected : 0);
		return reply;
	}
	if (Matches(command, {0x00, 0x18, 0x06, 0x02, 0x10, 0x10, 0x00, 0x30, 0x80, 0x03, 0x00, 0xFF,
	                      0x00, 0x00, 0x00, 0x00, 0x00}))
		return AnswerCapacity(command);
	if (Matches(command, {0x00, 0x18, 0x09, 0x80, 0x01, 0x02, 0x30, 0x88, 0x00, 0x00,
	                      0x30, 0x88, 0x04, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00})) {
		Bytes reply = Head(command, 14, 29);
		Append(reply, 14, {0x10, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x07});
		reply[26] = fDisc.present ? kDiscPresent : kNoDisc;
		return reply;
	}
	if (Matches(command,
	            {0x00, 0x18, 0x09, 0x80, 0x01, 0x03, 0x30, 0x88, -1,   0x00, 0x30, 0x88,
	             0x05, 0x00, 0x30, 0x88, -1,   0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00}) &&
	    ((command[8] == 0x02 && command[16] == 0x06) ||
	     (command[8] == 0x01 && command[16] == 0x07)))
		return AnswerOperatingStatus(command);
	// Wide-character titles (disc: byte 8 = 01; track: byte 6 = 03): this
	// model holds none, so each is empty.
	if (Matches(command, {0x00, 0x18, 0x06, 0x02, 0x20, 0x18, 0x01, 0x00, 0x01, 0x30, 0x00, 0x0A,
	                      0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00}))
		return fDisc.present ? TitleReply(command, "") : Echo(command, kStatusRejected);
	if (Matches(command, {0x00, 0x18, 0x06, 0x02, 0x20, 0x18, 0x03, -1, -1, 0x30, 0x00, 0x0A, 0x00,
	                      0xFF, 0x00, 0x00, 0x00, 0x00, 0x00}))
		return TrackAt(command, 7) != nullptr ? TitleReply(command, "")
		                                      : Echo(command, kStatusRejected);
	// The disc title in chunks: [15–16] what remains, [17–18] the offset.
	if (fDiscTitleChunk > 0 &&
	    Matches(command, {0x00, 0x18, 0x06, 0x02, 0x20, 0x18, 0x01, 0x00, -1, 0x30, 0x00, 0x0A,
	                      0x00, 0xFF, 0x00, -1, -1, -1, -1}))
		return AnswerDiscTitleChunk(command);
	return std::nullopt;
}

int64_t Recorder::AvailableSamples() const
{
	if (fDiscFull)
		return 0;
	int64_t used = 0;
	for (const EmuTrack& track : fDisc.tracks)
		used += Samples(track.minutes, track.seconds, track.frames) / Density(track);
	return std::max<int64_t>(fDisc.capacitySeconds * kSampleRate - used, 0);
}

bool Recorder::Fits(const EmuTrack& format, int64_t samples) const
{
	return samples / Density(format) <= AvailableSamples();
}

Bytes Recorder::AnswerDiscTitleChunk(const Bytes& command) const
{
	const size_t offset = static_cast<size_t>(Big16(command, 17));
	if (!fDisc.present || (offset > 0 && offset >= fDisc.rawTitle.size()))
		return Echo(command, kStatusRejected);
	return TitleChunkReply(command, fDisc.rawTitle, offset, fDiscTitleChunk);
}

Bytes Recorder::AnswerCapacity(const Bytes& command) const
{
	if (!fDisc.present)
		return Echo(command, kStatusRejected);
	int64_t recorded = 0;
	for (size_t i = 0; i < fDisc.tracks.size(); ++i)
		recorded += TrackSamples(static_cast<int>(i));
	const int64_t total = static_cast<int64_t>(fDisc.capacitySeconds) * kSampleRate;
	Bytes reply = Head(command, 11, 46);
	Append(reply, 11,
	       {0x10, 0x00, 0x00, 0x1D, 0x00, 0x00, 0x00, 0x1B, 0x80, 0x03, 0x00, 0x17, 0x80, 0x00});
	for (size_t at : {25, 32, 39})
		PutBig16(reply, at, 0x0005);
	PutTime(reply, 27, recorded);
	PutTime(reply, 34, total);
	PutTime(reply, 41, AvailableSamples());
	return reply;
}

Bytes Recorder::AnswerOperatingStatus(const Bytes& command) const
{
	RunClock();
	uint16_t status = kOperatingStopped;
	if (!fDisc.present) {
		status = kOperatingNoDisc;
	} else if (fState == TransportState::kPlaying) {
		status = kOperatingPlaying;
	} else if (fState == TransportState::kPaused) {
		status = kOperatingPaused;
	} else if (fState == TransportState::kFastForward) {
		status = kOperatingFastForward;
	} else if (fState == TransportState::kRewind) {
		status = kOperatingRewind;
	}
	Bytes reply = Head(command, 18, 33);
	Append(reply, 18,
	       {0x10, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x06, 0x88, command[16], 0x00, 0x02});
	PutBig16(reply, 30, status);
	return reply;
}

} // namespace emu
