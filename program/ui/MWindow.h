#ifndef KORVANE_M_WINDOW_H
#define KORVANE_M_WINDOW_H

#include <SupportDefs.h>
#include <Window.h>

class BMenu;
class BMessage;
class BString;
class MControlView;
class MStatusView;
class NetMD;

// What the status line says once the recorder has gone (unplugged).
const char* const kRecorderGone = "Recorder disconnected";

// The main window: menus, transport buttons and the status line. Closing it
// ends the program.
class MWindow : public BWindow
{
public:
	MWindow(BRect frame);

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	// All three may be called from any thread; they lock the window
	// themselves.
	void SetStatus(const char* text);
	status_t SetTitleToDisc();
	// The current track and position beside the status (the poller's).
	void SetPosition(const char* text);

private:
	void Control(BMessage* message);
	// Goes step tracks back (-1) or on (1) from the current one: the
	// listing highlights it and the recorder moves there. Returns the status.
	BString StepTrack(NetMD* netmd, int32 step);
	void TogglePreference(uint32 code, int32 index);
	void OpenListing();
	void OpenDiscNameEditor();

	MControlView* fControlView;
	MStatusView* fStatusView;
	BMenu* fPrefsMenu;
	BMenu* fWindowsMenu;
};

#endif
