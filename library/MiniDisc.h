#ifndef KORVANE_MINIDISC_H
#define KORVANE_MINIDISC_H

#include <string>
#include <vector>

#include "SupportDefs.h"
#include "edit_outcome.h"
#include "group_record.h"
#include "title_write.h"

class Channel;
class Track;

// A snapshot of the disc's title and groups, taken when the object is
// built. Texts that the caller owns are released with free().
class MiniDisc
{
public:
	MiniDisc();
	// Reads the title through the recorder's channel, which outlives the
	// object.
	explicit MiniDisc(Channel* channel);
	~MiniDisc();

	// The pending reply length, 0 to 255, or -1 without the lock.
	int32 GetBufferLength();
	// The disc title as the recorder stores it; null on failure.
	char* GetRawDiscName();
	// Number of table records that the raw title calls for.
	int32 RequestGroupCount();
	// Builds the group table from the raw title; its length, or -1 on a
	// parse error.
	int32 AllocateGroups();
	// Stores a copy of name and the two tracks in record index; 0, or -1
	// for an index outside the table.
	int32 SetGroupData(int32 index, const char* name, int32 first, int32 last);
	void PrintGroups() const;

	// Owned by the disc object; the name read when it was built.
	const char* GetDiscName() const;
	// The raw title with the disc record renamed and every other record
	// byte for byte as read.
	char* NewRawDiscName(const char* name);
	// 0 once the recorder took the title, -1 when nothing was written or
	// the recorder refused it; LastRefusal says why. A disc whose title
	// could not be read when the object was built reads it again first,
	// and writes nothing when that fails too. The name is UTF-8 text,
	// written as TitleText gives it: a name that needs one also gets a
	// full-width disc title. A name holding "/", a control character or a
	// character no title can hold, or one that makes the raw title longer
	// than kLongestDiscTitle, is refused.
	int32 SetDiscName(const char* name);
	// Why the last SetDiscName wrote nothing; TITLE_SENT after a write.
	title_refusal LastRefusal() const { return fLastRefusal; }
	// Whether name can stand as a record of the raw title: it holds no "/".
	static bool FitsRecord(const char* name);

	// Number of tracks on the disc, or -1.
	int32 GetTrackCount();
	// A new track object for index (from 0), owned by the caller and deleted
	// before this object; null for a negative index.
	Track* GetTrackAt(int32 index);
	// The command send's result once the recorder took the delete, also
	// when the title could not be rewritten after it (LastDelete tells); -1
	// without the lock or when it refused. When the title holds groups of
	// tracks, the ranges follow: the title is read and the new one made
	// before the delete is sent, and written once the track is gone.
	int32 DeleteTrack(int32 index);
	// What the last DeleteTrack left on the disc.
	edit_outcome LastDelete() const { return fLastDelete; }
	// The names of the groups that went with the track the last DeleteTrack
	// deleted: it was their only track.
	const std::vector<std::string>& GroupsGone() const { return fGroupsGone; }

	// Read access to the group table and the raw title as loaded; tests
	// check the parse through them, the program needs only GetDiscName.
	int32 CountGroups() const { return fGroupCount; }
	const group_record* GroupAt(int32 index) const;
	const char* RawTitle() const { return fRawTitle; }
	// False when the raw title could not be read (as opposed to an empty
	// one): the object then stands for an untitled disc it does not know.
	bool TitleRead() const { return fTitleRead; }

	MiniDisc(const MiniDisc&) = delete;
	MiniDisc& operator=(const MiniDisc&) = delete;

private:
	bool HoldsTrackGroups() const;
	void LoadTitle();
	void SetUntitled();
	void FreeGroups();
	int32 Refuse(title_refusal reason);

	char* fDiscName;
	char* fRawTitle;
	int32 fGroupCount;
	group_record* fGroups;
	Channel* fChannel;
	bool fTitleRead;
	title_refusal fLastRefusal;
	edit_outcome fLastDelete;
	std::vector<std::string> fGroupsGone;
};

#endif
