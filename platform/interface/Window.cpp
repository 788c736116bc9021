/*
 * Keeps a window's state and carries it both ways between the program and the display. Changes
 * made by the program update the fields and go out through the Push methods; the user's actions
 * come back as messages, which DispatchMessage turns into state, hooks or calls on a view.
 * fGeometrySerial ties the two together, so a report made before the latest geometry change is
 * dropped. The widget belongs to the root view, and once CloseWidget has run the Push methods send
 * nothing more.
 */
#include "Window.h"

#include "DisplayMessages.h"
#include "MenuBar.h"
#include "View.h"
#include "ViewDisplay.h"
#include "WindowDisplay.h"
#include "WindowTopView.h"

#include <AppDefs.h>
#include <Message.h>

#include <cstring>

namespace
{

// Tests the view itself, then its subtree in order. The result is null when the view has left the
// tree since the message was posted.
BView* FindViewByToken(BView* view, uint64 token)
{
	if (view->WidgetToken() == token)
		return view;
	for (int32 i = 0; i < view->CountChildren(); i++) {
		if (BView* found = FindViewByToken(view->ChildAt(i), token))
			return found;
	}
	return nullptr;
}

} // namespace

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
    : BLooper(title), fFrame(frame), fTitle(title != nullptr ? title : ""), fType(type),
      fFlags(flags), fWorkspace(workspace)
{
	MarkAsWindow();
	// Attaching creates the widget and calls back into PushGeometry, which reads the token through
	// fTopView. The pointer must therefore be set before AttachTo, and the root cannot attach
	// itself in its constructor.
	fTopView = new WindowTopView(this);
	fTopView->AttachTo(this);
}

BWindow::~BWindow()
{
	// Closing needs the token, so it comes before the root is deleted. Deleting the root takes
	// down the whole tree, whose views still call ViewDetached on this window.
	CloseWidget();
	fFocus = nullptr;
	delete fTopView;
	fTopView = nullptr;
}

uint64 BWindow::WidgetToken() const
{
	return fTopView->WidgetToken();
}

void BWindow::Show()
{
	// A negative thread id means the looper has not run yet. The level starts at 1, so one Show
	// makes the window visible; after an earlier Hide it goes from 2 to 1, and the thread starts
	// with the window still hidden.
	bool first = Thread() < 0;
	if (fShowLevel > 0 && --fShowLevel == 0)
		PushVisibility();
	if (first)
		Run();
}

void BWindow::Hide()
{
	if (++fShowLevel == 1)
		PushVisibility();
}

bool BWindow::IsHidden() const
{
	return fShowLevel > 0;
}

void BWindow::Minimize(bool minimize)
{
	// The new count makes a minimize report already under way stale, so it cannot undo this call.
	fMinimized = minimize;
	fGeometrySerial++;
	PushVisibility();
}

void BWindow::Activate(bool active)
{
	if (active && !IsHidden())
		display::ActivateWindow(WidgetToken());
}

void BWindow::SetTitle(const char* title)
{
	fTitle = title != nullptr ? title : "";
	display::SetWindowTitle(WidgetToken(), fTitle);
}

BRect BWindow::Bounds() const
{
	return BRect(0, 0, fFrame.Width(), fFrame.Height());
}

void BWindow::MoveTo(float x, float y)
{
	fFrame.OffsetTo(x, y);
	PushGeometry();
}

void BWindow::ResizeTo(float width, float height)
{
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	// The root passes the change on to the children but sends no frame of its own, having no
	// parent; PushGeometry does that for the window.
	fTopView->ResizeTo(width, height);
	PushGeometry();
}

void BWindow::AddChild(BView* child, BView* before)
{
	fTopView->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child)
{
	return fTopView->RemoveChild(child);
}

int32 BWindow::CountChildren() const
{
	return fTopView->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const
{
	return fTopView->ChildAt(index);
}

BView* BWindow::FindView(const char* name) const
{
	return fTopView->FindView(name);
}

void BWindow::Quit()
{
	BLooper::Quit();
}

bool BWindow::QuitRequested()
{
	return true;
}

void BWindow::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}

void BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (handler == nullptr || handler == this) {
		// The count starts at 0 and only rises, so a report without a serial keeps -1 and never
		// matches.
		int64 serial = -1;
		message->FindInt64("_serial", &serial);
		switch (message->what) {
		case B_WINDOW_MOVED: {
			float x = fFrame.left;
			float y = fFrame.top;
			message->FindFloat("x", &x);
			message->FindFloat("y", &y);
			// If the program moves the window to count 5 while a report with 4 is queued, that
			// report is dropped. One that repeats the known position is dropped too, so FrameMoved
			// runs only for a real change.
			if (serial != fGeometrySerial || (x == fFrame.left && y == fFrame.top))
				return;
			fFrame.OffsetTo(x, y);
			FrameMoved(fFrame.LeftTop());
			return;
		}
		case B_WINDOW_RESIZED: {
			float width = fFrame.Width();
			float height = fFrame.Height();
			message->FindFloat("width", &width);
			message->FindFloat("height", &height);
			if (serial != fGeometrySerial || (width == fFrame.Width() && height == fFrame.Height()))
				return;
			fFrame.right = fFrame.left + width;
			fFrame.bottom = fFrame.top + height;
			// The views are laid out before the hook runs. Nothing is pushed back, since the
			// display already has this size.
			fTopView->ResizeTo(width, height);
			FrameResized(width, height);
			return;
		}
		case B_MINIMIZE: {
			bool minimize = fMinimized;
			message->FindBool("minimize", &minimize);
			if (serial == fGeometrySerial)
				fMinimized = minimize;
			return;
		}
		case B_WINDOW_ACTIVATED: {
			bool active = fActive;
			message->FindBool("active", &active);
			if (active != fActive) {
				fActive = active;
				WindowActivated(active);
			}
			return;
		}
		case B_ACTIVATE_REQUESTED:
			Minimize(false);
			Activate(true);
			return;
		case kMsgDisplayFilesDropped: {
			int64 token = 0;
			message->FindInt64("view", &token);
			// The view may be gone by now; the root then takes the drop. The new message goes
			// through this method again, this time addressed to a view, and can climb from there
			// to the window.
			BView* view = FindViewByToken(fTopView, static_cast<uint64>(token));
			BMessage dropped(B_SIMPLE_DATA);
			const char* path = nullptr;
			for (int32 i = 0; message->FindString("refs", i, &path) == B_OK; i++)
				dropped.AddString("refs", path);
			DispatchMessage(&dropped, view != nullptr ? view : fTopView);
			return;
		}
		default:
			break;
		}
	} else if (BView* view = dynamic_cast<BView*>(handler)) {
		// Key messages end here even without bytes, and the length is counted up to the first NUL.
		if (message->what == B_KEY_DOWN) {
			const char* bytes = nullptr;
			if (message->FindString("bytes", &bytes) == B_OK && bytes != nullptr)
				view->KeyDown(bytes, static_cast<int32>(std::strlen(bytes)));
			return;
		}
		if (IsDisplayInput(message->what) && view->HandleDisplayInput(message))
			return;
	}
	BLooper::DispatchMessage(message, handler);
}

void BWindow::FrameMoved(BPoint) {}
void BWindow::FrameResized(float, float) {}
void BWindow::WindowActivated(bool) {}

void BWindow::Sync() const
{
	display::Sync();
}

void BWindow::WillQuit()
{
	CloseWidget();
}

void BWindow::SetFocus(BView* view)
{
	fFocus = view;
	if (view != nullptr && view->HasWidget())
		display::SetFocus(view->WidgetToken());
}

void BWindow::ViewDetached(BView* view)
{
	// The window does not own these views through these pointers, so they must be cleared before
	// the view can be deleted.
	if (fFocus == view)
		fFocus = nullptr;
	if (fKeyMenuBar == view)
		fKeyMenuBar = nullptr;
}

void BWindow::CloseWidget()
{
	// Both WillQuit and the destructor come here; the flag lets the close go out once.
	if (fClosed)
		return;
	fClosed = true;
	display::CloseWindow(WidgetToken());
}

void BWindow::PushGeometry()
{
	if (fClosed)
		return;
	// The count rises with each frame sent, which makes all earlier reports stale.
	display::SetWindowFrame(WidgetToken(), fFrame, ++fGeometrySerial,
	                        (fFlags & B_NOT_RESIZABLE) != 0);
}

void BWindow::PushVisibility()
{
	// The count is sent unchanged, so showing or hiding does not discard a move report under way.
	if (!fClosed)
		display::SetWindowVisibility(WidgetToken(), IsHidden(), fMinimized, fGeometrySerial);
}
