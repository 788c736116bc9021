#ifndef KORVANE_CLI_CONSOLE_H
#define KORVANE_CLI_CONSOLE_H

#include <cstdio>

// The tool's own output and errors, apart from the library's console trace:
// the trace is dropped unless asked for, the tool's lines always reach the
// terminal or the script.
class CliConsole
{
public:
	CliConsole();
	~CliConsole();

	// Keeps the library's trace out of standard output and error.
	void Silence();

	FILE* Out() const { return stdout; }
	FILE* Err() const { return stderr; }

	CliConsole(const CliConsole&) = delete;
	CliConsole& operator=(const CliConsole&) = delete;
};

#endif
