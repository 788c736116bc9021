#ifndef KORVANE_TITLE_RECORDS_H
#define KORVANE_TITLE_RECORDS_H

#include <string>
#include <vector>

#include "SupportDefs.h"

// The records of a raw disc title, for editing: the disc record, then the
// group records in the title's order, numbered from 1. A record that no edit
// touches is written back byte for byte; only the "//" between records is
// written afresh. Track numbers count from 1, as the title stores them.
class TitleRecords
{
public:
	explicit TitleRecords(const std::string& raw);

	void SetDiscName(const std::string& name);
	// The new group goes after the others. False when the range overlaps a
	// group's.
	bool AddGroup(int32 first, int32 last, const std::string& name);
	bool RenameGroup(int32 group, const std::string& name);
	bool RemoveGroup(int32 group);

	// The ranges follow the tracks: a group that loses its last track goes.
	void TrackDeleted(int32 number);
	// The track numbered from goes to number to, the others close up; it
	// stays in its group when it lands beside the group's other tracks, and
	// joins the group it lands inside.
	void TrackMoved(int32 from, int32 to);

	// The title to write: every record followed by "//".
	std::string Text() const;

private:
	struct Record {
		std::string text; // as read; written back while unchanged
		bool range;       // a group of tracks (first >= 1)
		bool group;       // a group, with tracks or without (";Name")
		int32 first;
		int32 last;
		std::string name;
		bool changed;
	};

	Record* Group(int32 group);
	static void Shift(Record& record, int32 from, int32 by);
	void Drop(const Record* record);

	std::string fDisc; // the disc record's text; empty when the title holds none
	bool fDiscChanged;
	std::vector<Record> fGroups;
};

#endif
