#ifndef KORVANE_TITLE_RECORDS_H
#define KORVANE_TITLE_RECORDS_H

#include <string>
#include <vector>

#include "SupportDefs.h"

// A raw disc title as a value: the disc record, then the other records in
// the title's order, numbered from 1. It is the one reading and the one
// writing of the raw title: the disc object's group table, its rename and
// every edit of the groups go through it. A record that no edit touches is
// written back byte for byte, and so is the "/" or "//" between records. Track numbers count from
// 1, as the title stores them.
class TitleRecords
{
public:
	// What a record after the disc record is.
	enum Kind {
		// A group of tracks: "first-last;name" or "first;name".
		kTracks,
		// A group without tracks: ";name" (or "0;name").
		kNoTracks,
		// Numbers in the form of a group, the last below the first.
		kReversed,
		// Anything else: kept as it is, never edited.
		kOther,
	};

	explicit TitleRecords(const std::string& raw);

	// False when the raw title holds no record at all.
	bool HoldsRecords() const { return fHoldsDisc || !fGroups.empty(); }
	bool HoldsDiscRecord() const { return fHoldsDisc; }
	// The disc record's name (the text after its first ";", or all of it);
	// empty without a disc record.
	std::string DiscName() const;

	// The records after the disc record, numbered from 1.
	int32 CountGroups() const { return static_cast<int32>(fGroups.size()); }
	Kind KindOf(int32 group) const;
	// 0 and 0 for records without tracks.
	int32 First(int32 group) const;
	int32 Last(int32 group) const;
	// The text after the first ";"; the whole record for kOther.
	std::string Name(int32 group) const;

	void SetDiscName(const std::string& name);
	// The new group goes after the others. False when the range overlaps a
	// group's.
	bool AddGroup(int32 first, int32 last, const std::string& name);
	// False unless group is kTracks or kNoTracks.
	bool RenameGroup(int32 group, const std::string& name);
	bool RemoveGroup(int32 group);

	// The ranges follow the tracks: a group that loses its last track goes.
	// The names of the groups that went.
	std::vector<std::string> TrackDeleted(int32 number);
	// The track numbered from goes to number to, the others close up; it
	// stays in its group when it lands beside the group's other tracks, and
	// joins the group it lands inside.
	void TrackMoved(int32 from, int32 to);

	// The tracks that two groups both hold, counted once for each such pair
	// of groups: 0 unless groups overlap.
	int32 Overlap() const;

	// The title to write: every record followed by "//".
	std::string Text() const;

private:
	struct Record {
		std::string text;  // as read; written back while unchanged
		std::string after; // the "/" read after it, when a record followed
		Kind kind;
		int32 first;
		int32 last;
		std::string name;
		bool changed;
	};

	static Record Parse(const std::string& text);
	const Record* Group(int32 group) const;
	Record* Group(int32 group);
	static void Shift(Record& record, int32 from, int32 by);
	// The names of the groups dropped.
	std::vector<std::string> DropEmptied();

	bool fHoldsDisc;
	std::string fDisc; // the disc record's text
	std::string fDiscAfter;
	bool fDiscChanged;
	std::vector<Record> fGroups;
};

#endif
