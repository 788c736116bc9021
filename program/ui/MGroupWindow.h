#ifndef KORVANE_M_GROUP_WINDOW_H
#define KORVANE_M_GROUP_WINDOW_H

#include <SupportDefs.h>
#include <Window.h>

class BMessage;
class BTextControl;

// A small window for typing a group's new name. Enter hands it to the
// application as M_GROUP_NAME_DONE and closes the window; any other close
// discards the edit.
class MGroupWindow : public BWindow
{
public:
	// group counts from 1, as MiniDisc::GroupAt does.
	MGroupWindow(BRect frame, int32 group, const char* name);

	void MessageReceived(BMessage* message) override;

private:
	BTextControl* fTextControl;
	int32 fGroup;
};

#endif
