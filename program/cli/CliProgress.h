#ifndef KORVANE_CLI_PROGRESS_H
#define KORVANE_CLI_PROGRESS_H

#include <cstdio>
#include <string>

#include "SupportDefs.h"

// How far an upload is, told on the tool's output: a bar redrawn in place
// on a terminal, a plain line every tenth otherwise, or one JSON object a
// line for scripts.
class CliProgress
{
public:
	enum Style { kBar, kLines, kJson };

	CliProgress(FILE* out, Style style);

	// A new file: its name and its position among the files.
	void Start(const std::string& file, int number, int count);
	void Update(uint64 written, uint64 total);
	// The file's end: the new track's number from 1 (0 for none) and the
	// word for how it went ("sent", "cancelled", ...). A failure is told
	// on the error stream instead, but for the JSON event.
	void Finish(const char* outcome, int32 track, const std::string& title);

	// A JSON string: quotes, backslashes and control bytes escaped, other
	// bytes as they are.
	static std::string Json(const std::string& text);

private:
	FILE* fOut;
	Style fStyle;
	std::string fFile;
	int fShown;
};

#endif
