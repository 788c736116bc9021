#ifndef KORVANE_OPEN_OPEN_MAIN_H
#define KORVANE_OPEN_OPEN_MAIN_H

#include "MLauncher.h"

// korvane-open's entry point: the options, then the launcher. Returns the
// process's exit status.
int OpenMain(int argc, char** argv, const MLauncher::Starter& starter);

// Replaces the process with the Korvane beside this executable, on the
// node; returns false, with a message, when that fails.
bool ExecKorvane(const std::string& node);

#endif
