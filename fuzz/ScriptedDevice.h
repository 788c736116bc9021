#ifndef KORVANE_FUZZ_SCRIPTED_DEVICE_H
#define KORVANE_FUZZ_SCRIPTED_DEVICE_H

#include <cstddef>
#include <cstdint>
#include <vector>

// The fuzz targets link the library against a USBDevice of their own that
// plays the recorder from a script instead of a bus. The script is a run of
// records, one taken at every command send and at every further poll after
// the first (as for a deck's final reply):
//
//   flags   bit 0: the send fails, bit 1: the length poll fails,
//           bit 2: the reply read fails
//   length  the reply length the poll announces (byte 2)
//   bytes   up to length reply bytes; a read past them moves fewer
//
// Once the script is used up every send fails, and a further poll announces
// a one-byte accepted reply, so that no exchange waits for long.
namespace fuzz
{

void SetScript(const uint8_t* data, size_t size);
// Bytes left in the script; the targets take their choices from it too.
size_t Remaining();
// The next script byte, 0 once it is used up.
uint8_t TakeByte();

// A reply record for a title query holding text from byte 25, its length
// fields as a whole title's reply has them.
void AppendTitleReply(std::vector<uint8_t>& script, const std::vector<uint8_t>& text);

} // namespace fuzz

#endif
