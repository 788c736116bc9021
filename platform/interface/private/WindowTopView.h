#ifndef KORVANE_PLATFORM_WINDOW_TOP_VIEW_H
#define KORVANE_PLATFORM_WINDOW_TOP_VIEW_H

#include <View.h>

// The root of a window's view tree; its widget is the window's top-level
// widget, so the window's children are drawn straight on it.
class WindowTopView : public BView
{
public:
	explicit WindowTopView(BWindow* window);

protected:
	void CreateWidget(uint64 parentToken) override;
	void PushState() override;

private:
	BWindow* fOwner;
};

#endif
