/*
 * Holds one node of a window's view tree and mirrors it to a display widget known by a token.
 * Setters store the new value first and pass it on while fWidgetLive is set; values set earlier go
 * out together in PushState once AttachTo has made the widget. Attaching runs from parent to
 * children and detaching from children to parent, so a parent's widget outlives those under it. A
 * resize travels down the tree as a delta, which the child's resizing mode turns into a move, a
 * resize, both or neither.
 */
#include "View.h"

#include "DisplayMessages.h"
#include "ViewDisplay.h"
#include "Window.h"

#include <Message.h>

#include <algorithm>
#include <cstring>

namespace
{

const rgb_color kDefaultViewColor = {216, 216, 216, 255};
const rgb_color kBlack = {0, 0, 0, 255};

// How far an edge moves when the parent grows by delta.
float EdgeShift(uint32 rule, float delta)
{
	// A centred edge takes half the growth: a delta of 10 shifts it by 5. A rule not listed leaves
	// the edge where it is.
	switch (rule) {
	case interface_detail::kEdgeEnd:
		return delta;
	case interface_detail::kEdgeCenter:
		return delta / 2;
	default:
		return 0;
	}
}

} // namespace

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name), fFrame(frame), fResizingMode(resizingMode), fFlags(flags),
      fViewColor(kDefaultViewColor), fHighColor(kBlack), fLowColor(kDefaultViewColor),
      fFont(be_plain_font), fToken(display::NewToken())
{
}

BView::~BView()
{
	// Leaving the tree comes first, while the children still exist, because it detaches the whole
	// subtree. The derived part is already gone, so this view's detach hooks run as BView's own;
	// the children still get their overrides.
	if (fParent != nullptr)
		fParent->RemoveChild(this);
	else if (fWindow != nullptr)
		DetachFrom();
	// A view owns its children. The link is cut before the delete; otherwise the child's
	// destructor would call RemoveChild on this half-destroyed parent.
	while (!fChildren.empty()) {
		BView* child = fChildren.back();
		fChildren.pop_back();
		child->fParent = nullptr;
		delete child;
	}
	DestroyWidget();
}

void BView::AttachedToWindow() {}
void BView::AllAttached() {}
void BView::DetachedFromWindow() {}
void BView::AllDetached() {}
void BView::FrameMoved(BPoint) {}
void BView::FrameResized(float, float) {}
void BView::KeyDown(const char*, int32) {}

void BView::MessageReceived(BMessage* message)
{
	// A drop this view does not take goes to the view it lies in, and from
	// the top to the window.
	if (message->what == B_SIMPLE_DATA) {
		if (fParent != nullptr)
			fParent->MessageReceived(message);
		else if (fWindow != nullptr)
			fWindow->MessageReceived(message);
		return;
	}
	BHandler::MessageReceived(message);
}

void BView::MakeFocus(bool focus)
{
	// Giving up the focus counts only for the view that has it, so a late call cannot take it from
	// another view.
	if (fWindow == nullptr)
		return;
	if (focus)
		fWindow->SetFocus(this);
	else if (fWindow->CurrentFocus() == this)
		fWindow->SetFocus(nullptr);
}

void BView::AddChild(BView* child, BView* before)
{
	// A child that still has a parent or a window is ignored without notice; it must be removed
	// from its old place first.
	if (child == nullptr || child->fParent != nullptr || child->fWindow != nullptr)
		return;
	// With before null or not among the children, find yields the end and the child is appended.
	auto at = std::find(fChildren.begin(), fChildren.end(), before);
	fChildren.insert(at, child);
	child->fParent = this;
	if (fWindow != nullptr)
		child->AttachTo(fWindow);
}

bool BView::RemoveChild(BView* child)
{
	auto at = std::find(fChildren.begin(), fChildren.end(), child);
	if (child == nullptr || at == fChildren.end())
		return false;
	// Detach while the child is still linked, so that its detach hooks can use Parent() and
	// Window(). After the removal the caller owns the child.
	if (child->fWindow != nullptr)
		child->DetachFrom();
	fChildren.erase(at);
	child->fParent = nullptr;
	return true;
}

int32 BView::CountChildren() const
{
	return static_cast<int32>(fChildren.size());
}

BView* BView::ChildAt(int32 index) const
{
	if (index < 0 || index >= CountChildren())
		return nullptr;
	return fChildren[static_cast<size_t>(index)];
}

BView* BView::FindView(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	// Depth first: a child and all its descendants come before its next sibling, and the first
	// match wins. This view's own name is not tested.
	for (BView* child : fChildren) {
		if (child->Name() != nullptr && std::strcmp(child->Name(), name) == 0)
			return child;
		if (BView* found = child->FindView(name))
			return found;
	}
	return nullptr;
}

BRect BView::Bounds() const
{
	return BRect(0, 0, fFrame.Width(), fFrame.Height());
}

void BView::MoveTo(float x, float y)
{
	if (x == fFrame.left && y == fFrame.top)
		return;
	fFrame.OffsetTo(x, y);
	PushFrame();
	if (fWindow != nullptr && (fFlags & B_FRAME_EVENTS) != 0)
		FrameMoved(fFrame.LeftTop());
}

void BView::MoveBy(float dx, float dy)
{
	MoveTo(fFrame.left + dx, fFrame.top + dy);
}

void BView::ResizeTo(float width, float height)
{
	ResizeBy(width - fFrame.Width(), height - fFrame.Height());
}

void BView::ResizeBy(float dw, float dh)
{
	if (dw == 0 && dh == 0)
		return;
	fFrame.right += dw;
	fFrame.bottom += dh;
	PushFrame();
	// Children adjust before the hook runs, so FrameResized finds them in their new places.
	for (BView* child : fChildren)
		child->ParentResized(dw, dh);
	if (fWindow != nullptr)
		FrameResized(fFrame.Width(), fFrame.Height());
}

void BView::ParentResized(float dw, float dh)
{
	// Four bits per edge, from the top: left, top, right, bottom. With dw 10, a fixed left and an
	// end-bound right edge give shifts 0 and 10, so the view widens by 10; two centred edges both
	// shift 5, so it moves by 5 and keeps its width.
	uint32 mode = fResizingMode;
	float left = EdgeShift((mode >> 12) & 0xf, dw);
	float top = EdgeShift((mode >> 8) & 0xf, dh);
	float right = EdgeShift((mode >> 4) & 0xf, dw);
	float bottom = EdgeShift(mode & 0xf, dh);
	if (left != 0 || top != 0)
		MoveBy(left, top);
	if (right - left != 0 || bottom - top != 0)
		ResizeBy(right - left, bottom - top);
}

void BView::Show()
{
	// Hides are counted: after two Hides one Show leaves the count at 1 and sends nothing. A Show
	// too many is ignored, so the count never goes below zero.
	if (fHidden > 0 && --fHidden == 0)
		PushState();
}

void BView::Hide()
{
	if (++fHidden == 1)
		PushState();
}

bool BView::IsHidden() const
{
	return fHidden > 0;
}

void BView::SetViewColor(rgb_color color)
{
	fViewColor = color;
	PushColors();
}

void BView::SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	SetViewColor(rgb_color{red, green, blue, alpha});
}

void BView::SetHighColor(rgb_color color)
{
	fHighColor = color;
	PushColors();
}

void BView::SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	SetHighColor(rgb_color{red, green, blue, alpha});
}

void BView::SetLowColor(rgb_color color)
{
	fLowColor = color;
	PushColors();
}

void BView::SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	SetLowColor(rgb_color{red, green, blue, alpha});
}

void BView::SetFont(const BFont* font, uint32 mask)
{
	if (font == nullptr)
		return;
	fFont.SetFrom(*font, mask);
	if (fWidgetLive)
		display::SetFont(fToken, fFont);
}

float BView::StringWidth(const char* string) const
{
	return fFont.StringWidth(string);
}

float BView::StringWidth(const char* string, int32 length) const
{
	return fFont.StringWidth(string, length);
}

void BView::Sync() const
{
	display::Sync();
}

void BView::CreateWidget(uint64 parentToken)
{
	display::CreateView(fToken, parentToken, Name());
}

void BView::PushState()
{
	if (!fWidgetLive)
		return;
	PushFrame();
	PushColors();
	display::SetFont(fToken, fFont);
	display::SetVisible(fToken, !IsHidden());
}

void BView::PushFrame() const
{
	// The window places its own widget; its top view has no parent.
	if (fWidgetLive && fParent != nullptr)
		display::SetFrame(fToken, fFrame);
}

void BView::PushColors() const
{
	if (fWidgetLive)
		display::SetColors(fToken, fViewColor, fHighColor);
}

bool BView::HandleDisplayInput(BMessage* message)
{
	// The focus has already changed on the display, so it is noted directly; going through
	// SetFocus would send it back there. A report of lost focus is consumed but leaves fFocus
	// alone.
	if (message->what == kMsgDisplayFocus) {
		bool focus = false;
		message->FindBool("focus", &focus);
		if (focus && fWindow != nullptr)
			fWindow->fFocus = this;
		return true;
	}
	return false;
}

BMessenger BView::InputMessenger() const
{
	if (fWindow == nullptr)
		return BMessenger();
	return BMessenger(this);
}

void BView::AttachTo(BWindow* window)
{
	// The order matters: the window and the handler are in place before CreateWidget, so an
	// override can use InputMessenger(), and the live flag is set before PushState, which
	// otherwise sends nothing. Children follow because they name this widget as their parent;
	// AllAttached then sees the subtree attached.
	fWindow = window;
	window->AddHandler(this);
	CreateWidget(fParent != nullptr ? fParent->fToken : 0);
	fWidgetLive = true;
	PushState();
	AttachedToWindow();
	for (BView* child : fChildren)
		child->AttachTo(window);
	AllAttached();
}

void BView::DetachFrom()
{
	// The hooks run after the children have left but while this view still has its window and
	// widget.
	for (BView* child : fChildren)
		child->DetachFrom();
	DetachedFromWindow();
	AllDetached();
	if (fWindow != nullptr) {
		fWindow->ViewDetached(this);
		fWindow->RemoveHandler(this);
	}
	DestroyWidget();
	fWindow = nullptr;
}

void BView::DestroyWidget()
{
	if (!fWidgetLive)
		return;
	// Clearing the flag makes a second call harmless: the destructor calls this again after
	// DetachFrom has done so.
	fWidgetLive = false;
	display::DestroyWidget(fToken);
}
