#include "CliConsole.h"

#include "korvane_log.h"

namespace
{

void Drop(korvane_log_stream, const char*, void*) {}

} // namespace

CliConsole::CliConsole()
{
	setvbuf(stderr, nullptr, _IONBF, 0);
}

CliConsole::~CliConsole()
{
	korvane_set_log_cb(nullptr, nullptr);
	fflush(stdout);
}

void CliConsole::Silence()
{
	korvane_set_log_cb(Drop, nullptr);
}
