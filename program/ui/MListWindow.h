#ifndef KORVANE_M_LIST_WINDOW_H
#define KORVANE_M_LIST_WINDOW_H

#include <OS.h>
#include <SupportDefs.h>
#include <Window.h>

class BColumnListView;
class BRow;
class BMessage;

// The track listing: number, name and length of every track, filled by a
// listing thread of its own. HighLight and UpdateRow are called from other
// threads and lock the window themselves.
class MListWindow : public BWindow
{
public:
	MListWindow(BRect frame);

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	// Called by the constructor, with the window locked; gives up the lock.
	void ListContents();
	// The listing thread; data is a BMessenger to the window, which it takes
	// over.
	static int32 MakeList(void* data);

	// Both act on the row of that track number, wherever the sort order
	// put it.
	void UpdateRow(int32 track);
	void HighLight(int32 track);

private:
	// The row whose "Track #" is track, or null; with the window locked.
	BRow* _RowOfTrack(int32 track) const;
	void AddTrackRow(BMessage* message);
	void OpenRowEditor(BMessage* invocation);

	BColumnListView* fListView;
	thread_id fListThread;
};

#endif
