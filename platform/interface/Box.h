#ifndef KORVANE_PLATFORM_BOX_H
#define KORVANE_PLATFORM_BOX_H

#include <View.h>

#include <string>

// A frame around its children.
class BBox : public BView
{
public:
	BBox(BRect frame, const char* name = nullptr,
	     uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
	     uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
	     border_style border = B_FANCY_BORDER);
	virtual ~BBox();

	border_style Border() const { return fBorder; }

	// The label is kept for the program; the frame does not draw it.
	void SetLabel(const char* label);
	const char* Label() const;

protected:
	void CreateWidget(uint64 parentToken) override;

private:
	border_style fBorder;
	std::string fLabel;
	bool fHasLabel = false;
};

#endif
