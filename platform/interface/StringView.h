#ifndef KORVANE_PLATFORM_STRING_VIEW_H
#define KORVANE_PLATFORM_STRING_VIEW_H

#include <View.h>

#include <string>

// One line of plain text.
class BStringView : public BView
{
public:
	BStringView(BRect frame, const char* name, const char* text,
	            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
	virtual ~BStringView();

	// Copies text; null is the empty text.
	void SetText(const char* text);
	const char* Text() const { return fText.c_str(); }

	// Where the text stands across the view (B_ALIGN_LEFT unless set).
	void SetAlignment(alignment flag);
	alignment Alignment() const { return fAlignment; }

protected:
	void CreateWidget(uint64 parentToken) override;

private:
	void PushText() const;

	std::string fText;
	alignment fAlignment = B_ALIGN_LEFT;
};

#endif
