#ifndef KORVANE_CLI_COMMANDS_H
#define KORVANE_CLI_COMMANDS_H

#include <string>
#include <vector>

#include "CliConsole.h"
#include "CliRecorder.h"

// The tool's commands, each on an opened recorder. Arguments are what
// follows the command's name; the result is the exit status.
class CliCommands
{
public:
	CliCommands(CliConsole& console, CliRecorder& recorder);

	// kCliUsage for a command it does not know or bad arguments.
	int Run(const std::string& command, const std::vector<std::string>& args);
	// Whether the command exists and takes this many arguments; a check made
	// before the recorder is opened.
	static bool Knows(const std::string& command, const std::vector<std::string>& args);

	CliCommands(const CliCommands&) = delete;
	CliCommands& operator=(const CliCommands&) = delete;

private:
	int List(bool json);
	int Status();
	int Transport(const std::string& command);
	int Step(bool forward);
	int GoTo(const std::string& number);
	int Capacity();
	int RenameDisc(const std::string& name);
	int RenameTrack(const std::string& number, const std::string& name);
	int Delete(const std::string& number);
	int Move(const std::string& from, const std::string& to);
	int Group(const std::vector<std::string>& args);
	int Erase();

	// The track numbered from 1 in text, one of count; kCliDone, or the
	// status after telling why not.
	int TrackNumber(const std::string& text, int32 count, int32* number);
	// A name the disc title can hold, else the refusal's status.
	int CheckName(const std::string& name);
	int Writable();
	// A track to change: the disc's count, the track's number, and a disc
	// that takes writes.
	int WritableTrack(const std::string& text, int32* count, int32* number);
	int Usage(const char* why);

	CliConsole& fConsole;
	CliRecorder& fRecorder;
};

#endif
