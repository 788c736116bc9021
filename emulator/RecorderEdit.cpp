// The editing and control commands of the recorder: move, erase, the
// descriptor open and close, eject, play mode, relative track changes and
// seeking, and the refusal of every write to a write-protected disc.
#include <algorithm>

#include "Recorder.h"
#include "Reply.h"

namespace emu
{

using namespace reply;

namespace
{

// Directions of the relative track change (bytes 9 and 10).
constexpr int kTrackRestart = 0x0001;
constexpr int kTrackPrevious = 0x0002;
constexpr int kTrackNext = 0x8001;

// Opcodes that change what the disc holds: title writes, deletes and the
// erase, moves.
bool IsWrite(const Bytes& command)
{
	return command[2] == 0x07 || command[2] == 0x40 || command[2] == 0x43;
}

// Descriptor actions (the byte before the last of the open command).
constexpr uint8_t kOpenForWriting = 0x03;

// The descriptors a title write needs open for writing (any one of them).
const Bytes kDiscTitleDescriptor = {0x10, 0x18, 0x01};
const Bytes kAudioUtocDescriptor = {0x10, 0x18, 0x02};

bool IsTitleWrite(const Bytes& command)
{
	return command.size() > 6 && command[2] == 0x07;
}

int FromBcd(uint8_t value)
{
	return (value >> 4) * 10 + (value & 0x0F);
}

} // namespace

std::optional<Bytes> Recorder::AnswerEdit(const Bytes& command)
{
	if (IsWrite(command) && fDisc.present && fDisc.writeProtected)
		return Echo(command, kStatusRejected);
	if (IsTitleWrite(command) && fTitleWriteNeedsDescriptor && !DescriptorAllows(command))
		return Echo(command, kStatusRejected);
	// Descriptor open and close (00 18 08, descriptor, action, 00): accepted
	// as they are; which ones are open for writing is kept for title writes.
	if (command.size() >= 6 && command.size() <= 9 && command[2] == 0x08 &&
	    command.back() == 0x00) {
		ChangeDescriptor(command);
		return Echo(command, kStatusAccepted);
	}
	if (Matches(command, {0x00, 0x18, 0x40, 0xFF, 0x00, 0x00})) {
		if (!fDisc.present)
			return Echo(command, kStatusRejected);
		fDisc.rawTitle.clear();
		fDisc.tracks.clear();
		Rewind();
		return Accept(command);
	}
	if (Matches(command, {0x00, 0x18, 0x43, 0xFF, 0x00, 0x00, 0x20, 0x10, 0x01, -1, -1, 0x20, 0x10,
	                      0x01, -1, -1}))
		return AnswerMove(command);
	if (Matches(command, {0x00, 0x18, 0xC1, 0xFF, 0x60, 0x00})) {
		if (!fDisc.present)
			return Echo(command, kStatusRejected);
		fDisc.present = false;
		Rewind();
		return Accept(command);
	}
	if (Matches(command,
	            {0x00, 0x18, 0xD1, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x88, 0x08, -1, -1, 0x00})) {
		fPlayMode = static_cast<uint16_t>(Big16(command, 10));
		return Accept(command);
	}
	if (Matches(command, {0x00, 0x18, 0x50, 0xFF, 0x10, 0x00, 0x00, 0x00, 0x00, -1, -1}))
		return AnswerTrackChange(command);
	if (Matches(command,
	            {0x00, 0x18, 0x50, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, -1, -1, -1, -1, -1, -1}))
		return AnswerSeek(command);
	return std::nullopt;
}

void Recorder::ChangeDescriptor(const Bytes& command)
{
	const Bytes descriptor(command.begin() + 3, command.end() - 2);
	if (command[command.size() - 2] == kOpenForWriting)
		fOpenForWriting.insert(descriptor);
	else
		fOpenForWriting.erase(descriptor);
}

bool Recorder::DescriptorAllows(const Bytes& titleWrite) const
{
	const bool disc = titleWrite[6] == 0x01;
	return fOpenForWriting.count(kAudioUtocDescriptor) > 0 ||
	       (disc && fOpenForWriting.count(kDiscTitleDescriptor) > 0);
}

Bytes Recorder::AnswerMove(const Bytes& command)
{
	if (TrackAt(command, 9) == nullptr || TrackAt(command, 14) == nullptr)
		return Echo(command, kStatusRejected);
	RunClock();
	const int from = Big16(command, 9);
	const int to = Big16(command, 14);
	EmuTrack moved = fDisc.tracks[static_cast<size_t>(from)];
	fDisc.tracks.erase(fDisc.tracks.begin() + from);
	fDisc.tracks.insert(fDisc.tracks.begin() + to, moved);
	// The current track is followed to its new place.
	if (fTrack == from)
		fTrack = to;
	else if (from < fTrack && fTrack <= to)
		--fTrack;
	else if (to <= fTrack && fTrack < from)
		++fTrack;
	return Accept(command);
}

Bytes Recorder::AnswerTrackChange(const Bytes& command)
{
	const int direction = Big16(command, 9);
	const int count = fDisc.present ? static_cast<int>(fDisc.tracks.size()) : 0;
	if (count == 0 ||
	    (direction != kTrackRestart && direction != kTrackPrevious && direction != kTrackNext))
		return Echo(command, kStatusRejected);
	RunClock();
	if (direction == kTrackNext) {
		// There is no track after the last one.
		if (fTrack + 1 >= count)
			return Echo(command, kStatusRejected);
		++fTrack;
	} else if (direction == kTrackPrevious) {
		fTrack = std::max(fTrack - 1, 0);
	}
	fSample = 0;
	return Accept(command);
}

Bytes Recorder::AnswerSeek(const Bytes& command)
{
	const EmuTrack* track = TrackAt(command, 9);
	if (track == nullptr)
		return Echo(command, kStatusRejected);
	const int64_t sample = Samples(FromBcd(command[11]) * 60 + FromBcd(command[12]),
	                               FromBcd(command[13]), FromBcd(command[14]));
	if (sample >= Samples(track->minutes, track->seconds, track->frames))
		return Echo(command, kStatusRejected);
	RunClock();
	fTrack = Big16(command, 9);
	fSample = sample;
	return Accept(command);
}

} // namespace emu
