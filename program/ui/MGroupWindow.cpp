#include "MGroupWindow.h"

#include <Application.h>
#include <Font.h>
#include <Message.h>
#include <String.h>
#include <TextControl.h>
#include <TextView.h>
#include <View.h>

#include "Colors.h"
#include "EditPanel.h"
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
	BView* internal = AddEditPanel(this, frame, "GROUP_WINDOW_INTERNAL");
	const BRect fieldFrame = EditFieldFrame(internal);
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
