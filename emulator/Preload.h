#ifndef KORVANE_EMULATOR_PRELOAD_H
#define KORVANE_EMULATOR_PRELOAD_H

#include <string>

namespace emu
{

// Makes sure this process runs with the umockdev preload: when it is not
// loaded, re-executes /proc/self/exe with the same arguments and
// PreloadValue() as LD_PRELOAD; returns only in a process that has it.
// Under AddressSanitizer its runtime is put first in LD_PRELOAD (and its
// link-order check is relaxed), as the runtime requires; ThreadSanitizer
// needs nothing. When the preload cannot be loaded (umockdev is not
// installed), says so and exits with status 1; aborts if the re-exec fails.
void EnsurePreloaded(int argc, char** argv);

// Empty when the preload can be loaded, else the loader's reason (as when
// umockdev is not installed). Tries it in a child process, so that this one
// stays without it; call it before starting threads.
std::string PreloadError();

// The LD_PRELOAD value for a child that must see the testbed: the ASan
// runtime this process runs with (if any), the preload, then the current
// LD_PRELOAD.
std::string PreloadValue();

} // namespace emu

#endif
