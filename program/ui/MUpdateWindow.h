#ifndef KORVANE_M_UPDATE_WINDOW_H
#define KORVANE_M_UPDATE_WINDOW_H

#include <SupportDefs.h>
#include <Window.h>

class BMessage;
class BTextControl;
class MFilter;

// A small window for typing a new title for the disc or one track. Enter
// sends it to the application; any other close discards it.
class MUpdateWindow : public BWindow
{
public:
	MUpdateWindow(BRect frame, BMessage* message, bool isTrack);
	~MUpdateWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	int16 GetTrack();
	bool IsTrack() const { return fIsTrack; }

private:
	BTextControl* fTextControl;
	MFilter* fFilter;
	int16 fTrack;
	bool fIsTrack;
};

#endif
