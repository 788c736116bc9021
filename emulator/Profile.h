#ifndef KORVANE_EMULATOR_PROFILE_H
#define KORVANE_EMULATOR_PROFILE_H

#include <string>
#include <string_view>
#include <vector>

namespace emu
{

class Recorder;

// Named recorders: each sets the switches of how real recorders answer
// (late, interim and queued replies, refusal frames, the descriptor before
// a title write, the erase's wait, the disc title in chunks, the commands
// implemented) and the deck mode as one kind of recorder does, and resets
// the others to their defaults. "portable" is the default recorder.
// docs/protocol.md says which recorder each stands for, and its source.
// False, and nothing changed, for an unknown name.
bool ApplyProfile(Recorder& recorder, std::string_view name);

// Every profile's name, "portable" first.
std::vector<std::string> ProfileNames();

} // namespace emu

#endif
