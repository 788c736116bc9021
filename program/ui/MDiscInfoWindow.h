#ifndef KORVANE_M_DISC_INFO_WINDOW_H
#define KORVANE_M_DISC_INFO_WINDOW_H

#include <SupportDefs.h>
#include <Window.h>

class BColumnListView;
class BMessage;
class BStringView;
class DiscInfo;
class MiniDisc;

// "Disc Info": the disc's title, its recorded, total and available time
// (available also as minutes of SP, LP2 and LP4), its write protection, and
// every track with its group, length, encoding and protection. It reads the
// disc on its own thread when it opens and at each M_INFO_REFRESH.
class MDiscInfoWindow : public BWindow
{
public:
	explicit MDiscInfoWindow(BRect frame);

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

private:
	void Refresh();
	void ListTracks(DiscInfo& info, MiniDisc& disc);
	BStringView* AddLine(BView* parent, const char* name, float* top);

	BStringView* fTitle;
	BStringView* fRecorded;
	BStringView* fTotal;
	BStringView* fAvailable;
	BStringView* fModes;
	BStringView* fProtection;
	BColumnListView* fTracks;
};

#endif
