#ifndef KORVANE_PLATFORM_MENU_BAR_H
#define KORVANE_PLATFORM_MENU_BAR_H

#include <Menu.h>

// The menus of a window in a row. The first menu bar added to a window
// becomes its key menu bar.
class BMenuBar : public BMenu
{
public:
	BMenuBar(BRect frame, const char* name,
	         uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
	         menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
	virtual ~BMenuBar();

	void AttachedToWindow() override;

protected:
	void CreateWidget(uint64 parentToken) override;
};

#endif
