#include "EditPanel.h"

#include <Font.h>
#include <View.h>
#include <Window.h>

#include "Colors.h"

BView* AddEditPanel(BWindow* window, BRect frame, const char* name)
{
	BRect bounds = frame;
	bounds.OffsetTo(0, 0);
	BView* panel = new BView(bounds, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	window->AddChild(panel);
	panel->SetLowColor(kPanelGrey);
	panel->SetHighColor(kClearBlack);
	panel->SetViewColor(kPanelGrey);
	panel->SetFont(be_plain_font, B_FONT_ALL);
	return panel;
}

BRect EditFieldFrame(const BView* panel)
{
	BRect field = panel->Bounds();
	field.left = 10;
	field.top += 18;
	field.right -= 10;
	field.bottom = field.top + 18;
	return field;
}
