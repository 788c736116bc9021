#ifndef KORVANE_SETTINGS_H
#define KORVANE_SETTINGS_H

#include <Locker.h>
#include <Rect.h>
#include <String.h>
#include <SupportDefs.h>

// The window frames and the two preferences, kept in a ten-line text file.
// The constructor reads the file, the destructor writes it back (over the
// old content, which is never truncated: every key is found in the new text
// first, so an old tail never changes the next read).
//
// The accessors check no range: use the slots and flags below.
class Settings
{
public:
	// Frame slots: the working frames, and the same frames as read from the
	// file (written back when window positions are not saved).
	enum : int32 {
		kMainFrame = 0,
		kListFrame = 1,
		kMainFrameAsRead = 2,
		kListFrameAsRead = 3,
	};
	// Preference flags.
	enum : int32 {
		kOpenListAtStart = 0,
		kSaveWindowPositions = 1,
	};

	explicit Settings(const char* path);
	virtual ~Settings();

	// 0 when the file was opened and its size read, -1 otherwise: also for
	// anything but a regular file, and for a file over 64 KiB.
	int32 GetOkay() const;

	// True when the file was read but cannot be written back for want of
	// permission (a read-only file or folder); the destructor then writes
	// nothing.
	bool IsReadOnly() const;

	BRect GetRect(int32 index) const;
	void SetRect(BRect rect, int32 index);
	bool GetBool(int32 index) const;
	void SetBool(bool value, int32 index);

	// The two halves of reading: the text of the whole file, then the ten
	// value texts in file order.
	void ParseSettings(BString text);
	void ConvertSettings(const BString* values);

	// A frame slot that overlaps none of the screens (frames in screen
	// coordinates) takes its default, also as the frame read, so that every
	// window opens where the user can reach it. No screens: no change.
	void KeepOnScreen(const BRect* screens, int32 count);
	// The frame slot's default: the main window's or the listing's.
	static BRect DefaultRect(int32 index);

	// The value text of one key, read afresh from the file; null when the
	// file or the key cannot be read. The text stays valid until the next
	// call. Changes no frame and no flag.
	const char* ForceReload(int32 index);

	Settings(const Settings&) = delete;
	Settings& operator=(const Settings&) = delete;

private:
	// With the value lock held.
	void UseDefaultRect(int32 index, const char* why);

	BRect fRects[4];
	bool fBools[2];
	int32 fOkay;
	BString fPath;
	// The windows' threads read what another thread wrote.
	mutable BLocker fValueLock;
};

#endif
