#ifndef KORVANE_PLATFORM_VIEW_H
#define KORVANE_PLATFORM_VIEW_H

#include <Font.h>
#include <GraphicsDefs.h>
#include <Handler.h>
#include <Messenger.h>
#include <InterfaceDefs.h>
#include <Rect.h>

#include <vector>

class BWindow;

// A rectangle of a window, drawn by a Qt widget on the display thread. The
// view keeps its own state (frame, colours, font, children); reads are
// answered from it, and every change is sent on to the widget without
// waiting. Use a view only with its window locked.
class BView : public BHandler
{
public:
	BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	virtual ~BView();

	virtual void AttachedToWindow();
	virtual void AllAttached();
	virtual void DetachedFromWindow();
	virtual void AllDetached();
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	// Passes B_SIMPLE_DATA (files dropped) on to the parent, or at the top
	// to the window; a view that takes drops handles it before.
	virtual void MessageReceived(BMessage* message);

	virtual void MakeFocus(bool focus = true);

	void AddChild(BView* child, BView* before = nullptr);
	bool RemoveChild(BView* child);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* FindView(const char* name) const;
	BView* Parent() const { return fParent; }
	BWindow* Window() const { return fWindow; }

	// The frame in the parent's coordinates; the bounds in the view's own.
	BRect Frame() const { return fFrame; }
	BRect Bounds() const;

	void MoveTo(float x, float y);
	void MoveBy(float dx, float dy);
	void ResizeTo(float width, float height);
	void ResizeBy(float dw, float dh);

	uint32 ResizingMode() const { return fResizingMode; }
	void SetResizingMode(uint32 mode) { fResizingMode = mode; }
	uint32 Flags() const { return fFlags; }

	virtual void Show();
	virtual void Hide();
	bool IsHidden() const;

	void SetViewColor(rgb_color color);
	void SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	rgb_color ViewColor() const { return fViewColor; }
	void SetHighColor(rgb_color color);
	void SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	rgb_color HighColor() const { return fHighColor; }
	void SetLowColor(rgb_color color);
	void SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	rgb_color LowColor() const { return fLowColor; }

	virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;

	// Returns once the display has carried out every change sent so far.
	void Sync() const;

	// The display's handle of this view's widget. The widget exists while
	// the view is in a window.
	uint64 WidgetToken() const { return fToken; }
	bool HasWidget() const { return fWidgetLive; }

protected:
	// Creates the widget under the widget of parentToken and registers it as
	// WidgetToken(). Called on the window's side, when the view joins a
	// window; posts the creation to the display. Kinds of view override it.
	virtual void CreateWidget(uint64 parentToken);
	// Sends frame, visibility, colours and font to the widget.
	virtual void PushState();
	// Input from the display (clicks, selections) addressed to this view.
	// Returns false for a message it does not know.
	virtual bool HandleDisplayInput(BMessage* message);

	// Where the widget posts the user's input for this view: the window's
	// queue, addressed to this view. Valid while the view is in a window.
	BMessenger InputMessenger() const;
	// The widget is drawn with this palette: view colour as background, high
	// colour as text.
	void PushColors() const;
	void PushFrame() const;

private:
	friend class BWindow;

	void AttachTo(BWindow* window);
	void DetachFrom();
	void ParentResized(float dw, float dh);
	void DestroyWidget();

	BRect fFrame;
	uint32 fResizingMode;
	uint32 fFlags;
	BView* fParent = nullptr;
	BWindow* fWindow = nullptr;
	std::vector<BView*> fChildren;
	rgb_color fViewColor;
	rgb_color fHighColor;
	rgb_color fLowColor;
	BFont fFont;
	int32 fHidden = 0;
	uint64 fToken;
	bool fWidgetLive = false;
};

#endif
