#ifndef KORVANE_M_CONTROL_VIEW_H
#define KORVANE_M_CONTROL_VIEW_H

#include <View.h>

// The row of seven transport buttons. Each button sends M_CONTROL with its
// action keyword to the window; the window does the work.
class MControlView : public BView
{
public:
	MControlView(BRect frame);
	~MControlView() override;

	void AttachedToWindow() override;
};

#endif
