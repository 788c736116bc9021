#include "MUpdateWindow.h"

#include <cstdio>

#include <Application.h>
#include <Font.h>
#include <Message.h>
#include <String.h>
#include <TextControl.h>
#include <TextView.h>
#include <View.h>

#include "MFilter.h"
#include "Messages.h"

namespace
{

const rgb_color kPanelGrey = {222, 219, 222, 0};
const rgb_color kClearBlack = {0, 0, 0, 0};

} // namespace

MUpdateWindow::MUpdateWindow(BRect frame, BMessage* message, bool isTrack)
    : BWindow(frame, "Korvane: Edit", B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE), fTextControl(NULL),
      fFilter(NULL), fTrack(-1), fIsTrack(isTrack)
{
	BRect bounds = frame;
	bounds.OffsetTo(0, 0);
	BView* internal = new BView(bounds, "UPDATE_WINDOW_INTERNAL", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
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

	BString text;
	message->FindString("title", &text);

	BString title("Korvane: Edit ");
	if (fIsTrack) {
		message->FindInt16("track", &fTrack);
		title << "Track " << static_cast<int32>(fTrack);
	} else {
		title << " Disc";
	}
	SetTitle(title.String());

	fTextControl = new BTextControl(fieldFrame, "TITLE", fIsTrack ? "Track Title" : "Disc Title",
	                                text.String(), NULL, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
	                                B_WILL_DRAW | B_NAVIGABLE);
	fFilter = new MFilter(fTextControl, M_UPDATE_DONE);
	fTextControl->TextView()->AddFilter(fFilter);

	// Both kinds of window put the field at the same place.
	fTextControl->SetDivider(internal->StringWidth("Track Title") + 10);

	internal->AddChild(fTextControl);
	fTextControl->MakeFocus(true);
	fTextControl->TextView()->Select(0, 0);

	Show();
}

MUpdateWindow::~MUpdateWindow() {}

void MUpdateWindow::MessageReceived(BMessage* message)
{
	BWindow::MessageReceived(message);
}

bool MUpdateWindow::QuitRequested()
{
	if (fFilter != NULL && fTextControl->TextView()->RemoveFilter(fFilter)) {
		delete fFilter;
		fFilter = NULL;
	}
	be_app->PostMessage(M_UPDATE_CLOSED);
	return true;
}

int16 MUpdateWindow::GetTrack()
{
	printf("MU::GetTrack:\tReturning: %i\n", static_cast<int>(fTrack));
	return fTrack;
}
