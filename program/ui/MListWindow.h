#ifndef KORVANE_M_LIST_WINDOW_H
#define KORVANE_M_LIST_WINDOW_H

#include <OS.h>
#include <SupportDefs.h>
#include <Window.h>

class BColumnListView;
class BRow;
class BHandler;
class BMessage;

// The track listing: number, name and length of every track, filled by a
// listing thread of its own. HighLight and UpdateRow are called from other
// threads and lock the window themselves.
class MListWindow : public BWindow
{
public:
	MListWindow(BRect frame);

	void MessageReceived(BMessage* message) override;
	// The Delete key in the listing asks to delete the selected tracks.
	void DispatchMessage(BMessage* message, BHandler* handler) override;
	bool QuitRequested() override;

	// Called by the constructor, with the window locked; gives up the lock.
	void ListContents();
	// The listing thread; data is where its rows go, which it takes over.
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
	// Starts a listing thread (suspended) for the listing fListing; its id,
	// or negative.
	thread_id SpawnListing();
	// After an edit: the rows go, and the disc is listed anew.
	void Reload();
	// A Disc menu item to the application, with the tracks selected.
	void HandOn(BMessage* message);
	// The rows dragged: their tracks move on the disc.
	void MoveDropped(BMessage* reorder);

	BColumnListView* fListView;
	thread_id fListThread;
	// The listing the rows shown come from; rows of older ones are dropped.
	int32 fListing;
	// The track the poller last highlighted, 0 for none, -1 before any.
	int32 fHighlighted;
};

#endif
