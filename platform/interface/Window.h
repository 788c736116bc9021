#ifndef KORVANE_PLATFORM_WINDOW_H
#define KORVANE_PLATFORM_WINDOW_H

#include <InterfaceDefs.h>
#include <Looper.h>
#include <Rect.h>

#include <string>

class BMenuBar;
class BView;
class WindowTopView;

// A window: a looper with its own thread (started at the first Show) and a
// tree of views, drawn by a Qt top-level widget on the display thread. The
// window keeps its own state (frame, title, views); reads are answered from
// it, changes go to the display without waiting. What the user does on the
// display (close box, move, resize, clicks, keys) arrives as messages in the
// window's queue. The frame is the content area in screen coordinates.
//
// Use a window from other threads only between Lock() and Unlock(); Lock()
// fails once the window has quit. A window that quits is closed and deleted
// by the platform.
class BWindow : public BLooper
{
public:
	BWindow(BRect frame, const char* title, window_type type, uint32 flags,
	        uint32 workspace = B_CURRENT_WORKSPACE);
	~BWindow() override;

	// Windows start hidden. The first Show starts the window's thread. Show
	// and Hide nest: a window hidden twice needs two Shows.
	virtual void Show();
	virtual void Hide();
	bool IsHidden() const;

	virtual void Minimize(bool minimize);
	bool IsMinimized() const { return fMinimized; }
	void Activate(bool active = true);

	void SetTitle(const char* title);
	const char* Title() const { return fTitle.c_str(); }

	BRect Frame() const { return fFrame; }
	BRect Bounds() const;
	void MoveTo(float x, float y);
	void ResizeTo(float width, float height);

	void AddChild(BView* child, BView* before = nullptr);
	bool RemoveChild(BView* child);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	// Searches the whole view tree.
	BView* FindView(const char* name) const;
	BView* CurrentFocus() const { return fFocus; }

	BMenuBar* KeyMenuBar() const { return fKeyMenuBar; }
	void SetKeyMenuBar(BMenuBar* bar) { fKeyMenuBar = bar; }

	window_type Type() const { return fType; }
	uint32 Flags() const { return fFlags; }
	uint32 Workspaces() const { return fWorkspace; }

	void Quit() override;
	bool QuitRequested() override;
	void MessageReceived(BMessage* message) override;
	void DispatchMessage(BMessage* message, BHandler* handler) override;

	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void WindowActivated(bool active);

	// Returns once the display has carried out every change sent so far.
	void Sync() const;

	// The display's handle of the window's widget.
	uint64 WidgetToken() const;

protected:
	void WillQuit() override;

private:
	friend class BView;
	friend class WindowTopView;

	void SetFocus(BView* view);
	void ViewDetached(BView* view);
	void CloseWidget();
	void PushGeometry();
	void PushVisibility();

	BRect fFrame;
	std::string fTitle;
	window_type fType;
	uint32 fFlags;
	uint32 fWorkspace;
	WindowTopView* fTopView;
	BView* fFocus = nullptr;
	BMenuBar* fKeyMenuBar = nullptr;
	int32 fShowLevel = 1;
	bool fMinimized = false;
	bool fActive = false;
	bool fClosed = false;
	// Counts the window's own geometry changes; the display's reports carry
	// the count they saw, so an echo of an older change is not taken for a
	// newer one.
	int64 fGeometrySerial = 0;
};

#endif
