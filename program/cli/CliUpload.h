#ifndef KORVANE_CLI_UPLOAD_H
#define KORVANE_CLI_UPLOAD_H

#include <string>
#include <vector>

#include "CliConsole.h"
#include "CliRecorder.h"

class CliProgress;

// korvane-cli upload FILE... [--format sp|lp2|lp4] [--title TEXT] [--json]:
// each file read, checked against the disc's room and sent as a new track,
// in order, until one fails. Ctrl+C stops the upload between two packets.
class CliUpload
{
public:
	CliUpload(CliConsole& console, CliRecorder& recorder);

	// The arguments after "upload"; the exit status.
	int Run(const std::vector<std::string>& args);
	// Whether the arguments make an upload, before the recorder is opened.
	static bool Knows(const std::vector<std::string>& args);

	CliUpload(const CliUpload&) = delete;
	CliUpload& operator=(const CliUpload&) = delete;

private:
	struct Options {
		std::vector<std::string> files;
		std::string format = "sp";
		std::string title;
		bool titled = false;
		bool json = false;
	};

	static bool Parse(const std::vector<std::string>& args, Options* options);
	int Send(const std::string& file, const Options& options, CliProgress& progress);
	int Tell(int status, const std::string& file, const std::string& why);

	CliConsole& fConsole;
	CliRecorder& fRecorder;
};

#endif
