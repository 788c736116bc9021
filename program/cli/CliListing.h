#ifndef KORVANE_CLI_LISTING_H
#define KORVANE_CLI_LISTING_H

#include <string>
#include <vector>

#include "CliConsole.h"
#include "CliRecorder.h"

// The list command: every track of the disc as lines of columns, or as one
// JSON object.
class CliListing
{
public:
	CliListing(CliConsole& console, CliRecorder& recorder);

	// kCliDone, or the failure's status.
	int Print(bool json);

	CliListing(const CliListing&) = delete;
	CliListing& operator=(const CliListing&) = delete;

private:
	struct Row {
		int32 number;
		int32 group;       // 0: none
		std::string title; // as read
		netmd_track length;
		track_format format;
	};

	int ReadRows(int32 count);
	int32 GroupOf(int32 number) const;
	void PrintLines() const;
	void PrintJson() const;

	CliConsole& fConsole;
	CliRecorder& fRecorder;
	std::vector<Row> fRows;
};

#endif
