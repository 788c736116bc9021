#ifndef KORVANE_CLI_CONSOLE_H
#define KORVANE_CLI_CONSOLE_H

#include <cstdio>

// The tool's own output and errors, apart from the library's console trace:
// the trace goes to /dev/null unless asked for, the tool's lines always
// reach the terminal or the script.
class CliConsole
{
public:
	CliConsole();
	~CliConsole();

	// Keeps the library's trace out of standard output and error.
	void Silence();

	FILE* Out() const { return fOut; }
	FILE* Err() const { return fErr; }

	CliConsole(const CliConsole&) = delete;
	CliConsole& operator=(const CliConsole&) = delete;

private:
	FILE* fOut;
	FILE* fErr;
};

#endif
