#ifndef KORVANE_M_STATUS_VIEW_H
#define KORVANE_M_STATUS_VIEW_H

#include <SupportDefs.h>
#include <View.h>

class BStringView;

// The one-line status display at the foot of the main window. Callers hold
// the window's lock.
class MStatusView : public BView
{
public:
	MStatusView(BRect frame, const char* text);
	~MStatusView() override;

	void AttachedToWindow() override;

	const char* GetText() const;
	status_t SetText(const char* text);

private:
	BStringView* fStringView;
};

#endif
