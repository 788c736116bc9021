#ifndef KORVANE_EDIT_PANEL_H
#define KORVANE_EDIT_PANEL_H

#include <Rect.h>

class BView;
class BWindow;

// The panel the small editing windows (a title, a group's name) are built
// on: a view named name over the whole window, in the panel grey with the
// plain font, and the frame of the one text field across its top.
BView* AddEditPanel(BWindow* window, BRect frame, const char* name);
BRect EditFieldFrame(const BView* panel);

#endif
