#ifndef KORVANE_COMMAND_BYTES_H
#define KORVANE_COMMAND_BYTES_H

#include <string>
#include <vector>

#include "SupportDefs.h"

// Every command the library sends, built here and nowhere else; docs/
// protocol.md gives each with its source. Track indexes count from 0 and
// travel as 16 bits, high byte first, unless a command says otherwise.
namespace CommandBytes
{

using Bytes = std::vector<uint8>;

// Transport.
Bytes PlayControl(uint8 mode);
Bytes Stop();
// Only the low 8 bits of the index travel.
Bytes GoToTrack(uint8 index);
// The status block with the current track and the position.
Bytes PlaybackPosition();

// The disc.
Bytes TrackCount();
Bytes Capacity();
Bytes DiscFlags();
Bytes DiscPresence();
Bytes PlayState();
Bytes EraseDisc();
// Only the low 8 bits of the index travel.
Bytes DeleteTrack(uint8 index);
Bytes MoveTrack(int32 from, int32 to);

// Titles.
// The first query asks from offset 0; a recorder that answers in chunks is
// asked again for what remains from the offset reached.
Bytes DiscTitleQuery(uint16 remaining = 0, uint16 offset = 0);
// Descriptors and their actions (open for reading, for writing, close).
enum Descriptor : uint8 { kDiscTitleDescriptor = 0x01, kAudioUTOCDescriptor = 0x02 };
enum DescriptorAction : uint8 { kCloseDescriptor = 0x00, kOpenForWriting = 0x03 };
Bytes ChangeDescriptor(Descriptor descriptor, DescriptorAction action);
// The new title replaces one of oldLength bytes; both lengths in 16 bits.
Bytes DiscTitleWrite(const std::string& title, size_t oldLength);
Bytes TrackTitleQuery(int32 index);
Bytes TrackTitleWrite(int32 index, const std::string& title);

// A track's facts.
Bytes TrackLength(int32 index);
Bytes TrackEncoding(int32 index);
Bytes TrackFlags(int32 index);

} // namespace CommandBytes

#endif
