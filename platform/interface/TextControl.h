#ifndef KORVANE_PLATFORM_TEXT_CONTROL_H
#define KORVANE_PLATFORM_TEXT_CONTROL_H

#include <Control.h>

class BTextView;

// A label and an editable line. The label takes the width up to the divider,
// the text view the rest. Enter in the text view invokes the control.
class BTextControl : public BControl
{
public:
	BTextControl(BRect frame, const char* name, const char* label, const char* text,
	             BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	             uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BTextControl();

	BTextView* TextView() const { return fTextView; }

	void SetText(const char* text);
	const char* Text() const;

	void SetLabel(const char* label) override;

	void SetDivider(float position);
	float Divider() const { return fDivider; }

	void MakeFocus(bool focus = true) override;
	void FrameResized(float newWidth, float newHeight) override;

protected:
	void CreateWidget(uint64 parentToken) override;

private:
	friend class BTextView;

	void LayoutTextView();
	void PushLabel() const;

	BTextView* fTextView;
	float fDivider;
};

#endif
