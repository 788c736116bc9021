#include "MGroupWindow.h"

#include <Application.h>
#include <Font.h>
#include <Message.h>
#include <String.h>
#include <TextControl.h>
#include <TextView.h>
#include <View.h>

#include "Colors.h"
#include "Messages.h"

namespace
{

// Enter in the field.
constexpr uint32 kNameEntered = FourCharCode("grne");

} // namespace

MGroupWindow::MGroupWindow(BRect frame, int32 group, const char* name)
    : BWindow(frame, "Korvane: Rename Group", B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE),
      fTextControl(nullptr), fGroup(group)
{
	BRect bounds = frame;
	bounds.OffsetTo(0, 0);
	BView* internal = new BView(bounds, "GROUP_WINDOW_INTERNAL", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	AddChild(internal);
	internal->SetLowColor(kPanelGrey);
	internal->SetHighColor(kClearBlack);
	internal->SetViewColor(kPanelGrey);
	internal->SetFont(be_plain_font, B_FONT_ALL);

	BRect fieldFrame = internal->Bounds();
	fieldFrame.left = 10;
	fieldFrame.top += 18;
	fieldFrame.right -= 10;
	fieldFrame.bottom = fieldFrame.top + 18;
	fTextControl =
	    new BTextControl(fieldFrame, "NAME", "Group Name", name, new BMessage(kNameEntered),
	                     B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	fTextControl->SetDivider(internal->StringWidth("Group Name") + 10);
	internal->AddChild(fTextControl);
	fTextControl->MakeFocus(true);
	// Typing replaces the old name.
	fTextControl->TextView()->SelectAll();
	Show();
}

void MGroupWindow::MessageReceived(BMessage* message)
{
	if (message->what != kNameEntered) {
		BWindow::MessageReceived(message);
		return;
	}
	BMessage done(M_GROUP_NAME_DONE);
	done.AddInt32("group", fGroup);
	done.AddString("name", fTextControl->Text());
	be_app->PostMessage(&done);
	Quit();
}
