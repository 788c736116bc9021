#ifndef KORVANE_PLATFORM_TEXT_VIEW_H
#define KORVANE_PLATFORM_TEXT_VIEW_H

#include <View.h>

#include <string>

// An editable line of text. The text and the selection live here: keys typed
// into the widget come back as B_KEY_DOWN through the window (the view's
// filters see them first), KeyDown edits the text and the widget is shown
// the result. Offsets count bytes of the UTF-8 text.
class BTextView : public BView
{
public:
	BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags);
	virtual ~BTextView();

	void SetText(const char* text);
	const char* Text() const { return fText.c_str(); }
	int32 TextLength() const { return static_cast<int32>(fText.size()); }

	void Insert(const char* text);
	void Delete();
	void Delete(int32 start, int32 finish);

	virtual void Select(int32 start, int32 finish);
	void SelectAll();
	void GetSelection(int32* start, int32* finish) const;

	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;

protected:
	void CreateWidget(uint64 parentToken) override;
	bool HandleDisplayInput(BMessage* message) override;

private:
	void PushText() const;
	int32 PreviousCharStart(int32 offset) const;
	int32 NextCharStart(int32 offset) const;

	BRect fTextRect;
	std::string fText;
	int32 fSelStart = 0;
	int32 fSelEnd = 0;
	int32 fMaxBytes = 0x7fffffff;
};

#endif
