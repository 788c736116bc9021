#ifndef KORVANE_PLATFORM_SCREEN_H
#define KORVANE_PLATFORM_SCREEN_H

#include "Rect.h"
#include "SupportDefs.h"

// One screen of the display, the main screen first; SetToNext walks the
// others. Frames are in screen coordinates, as window frames are. Without
// a running display there is no screen: IsValid is false.
class BScreen
{
public:
	// The main screen.
	BScreen();

	bool IsValid() const { return fValid; }
	BRect Frame() const { return fFrame; }
	// B_OK and the next screen, or B_ERROR after the last one (the object
	// is then invalid).
	status_t SetToNext();

private:
	void SetTo(int32 index);

	int32 fIndex;
	bool fValid;
	BRect fFrame;
};

#endif
