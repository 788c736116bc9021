#ifndef KORVANE_GROUP_RECORD_H
#define KORVANE_GROUP_RECORD_H

#include "SupportDefs.h"

// One entry of a disc's group table. Record 0 is the disc record (tracks 0
// and 0, the disc name); the others are named ranges of tracks, numbered
// from 1 as the disc stores them. The name belongs to the table.
struct group_record {
	int32 first;
	int32 last;
	char* name;
};

#endif
