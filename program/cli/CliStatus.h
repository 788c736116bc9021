#ifndef KORVANE_CLI_STATUS_H
#define KORVANE_CLI_STATUS_H

// The exit statuses of korvane-cli, one per kind of error.
enum CliStatus {
	kCliDone = 0,
	kCliUsage = 1,
	kCliNoRecorder = 2, // none found, not a supported one, or it stopped answering
	kCliNoAccess = 3,   // the node is there but may not be opened
	kCliNoDisc = 4,
	kCliRefused = 5, // by the recorder, or asked for what is not there
	kCliNoRoom = 6,  // a track that does not fit on the disc
	// Ctrl+C stopped an upload: the shells' status for an interrupt.
	kCliCancelled = 130,
};

#endif
