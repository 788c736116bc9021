#ifndef KORVANE_PLATFORM_BUTTON_H
#define KORVANE_PLATFORM_BUTTON_H

#include <Control.h>

// A push button: a click posts a copy of its message to its target, by
// default its window.
class BButton : public BControl
{
public:
	BButton(BRect frame, const char* name, const char* label, BMessage* message,
	        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	        uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BButton();

	void SetLabel(const char* label) override;
	void SetEnabled(bool enabled) override;

protected:
	void CreateWidget(uint64 parentToken) override;
	bool HandleDisplayInput(BMessage* message) override;
};

#endif
