#ifndef KORVANE_PLATFORM_ALERT_H
#define KORVANE_PLATFORM_ALERT_H

#include <SupportDefs.h>

#include <string>
#include <vector>

enum button_width { B_WIDTH_AS_USUAL = 0, B_WIDTH_FROM_WIDEST, B_WIDTH_FROM_LABEL };
enum alert_type {
	B_EMPTY_ALERT = 0,
	B_INFO_ALERT,
	B_IDEA_ALERT,
	B_WARNING_ALERT,
	B_STOP_ALERT,
};

// A small window with a text and up to three buttons. Go shows it, blocks
// the calling thread (which needs no message loop) until a button is
// pressed, deletes the alert and returns the button's index.
class BAlert
{
public:
	BAlert(const char* title, const char* text, const char* button0, const char* button1 = nullptr,
	       const char* button2 = nullptr, button_width width = B_WIDTH_AS_USUAL,
	       alert_type type = B_INFO_ALERT);
	virtual ~BAlert();

	// Returns the index of the pressed button, or -1 when the alert could not
	// be shown (no display) or was closed without a button.
	int32 Go();

	// From any thread, for a program that is ending (a quit signal): closes
	// every alert shown and lets none show for the rest of the process. Each
	// waiting Go returns -1, and every later one at once.
	static void CloseAll();

	const char* Title() const { return fTitle.c_str(); }
	const char* Text() const { return fText.c_str(); }
	alert_type Type() const { return fType; }

private:
	std::string fTitle;
	std::string fText;
	std::vector<std::string> fButtons;
	button_width fWidth;
	alert_type fType;
};

#endif
