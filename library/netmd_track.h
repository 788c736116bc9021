#ifndef KORVANE_NETMD_TRACK_H
#define KORVANE_NETMD_TRACK_H

#include "SupportDefs.h"

// A playback position or a track length, each field decoded from BCD bytes
// of a reply; minute counts the hours in (75 for 1:15). All three fields 0
// when a query failed.
struct netmd_track {
	int32 minute;
	int32 second;
	int32 frame;
};

#endif
