#include "Screen.h"

#include "ScreenDisplay.h"

BScreen::BScreen() : fIndex(0), fValid(false)
{
	SetTo(0);
}

status_t BScreen::SetToNext()
{
	SetTo(fIndex + 1);
	return fValid ? B_OK : B_ERROR;
}

void BScreen::SetTo(int32 index)
{
	// Asked afresh: screens come and go while the program runs.
	const std::vector<BRect> frames = display::ScreenFrames();
	fIndex = index;
	fValid = index >= 0 && static_cast<size_t>(index) < frames.size();
	fFrame = fValid ? frames[static_cast<size_t>(index)] : BRect();
}
