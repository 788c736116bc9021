#ifndef KORVANE_M_FILTER_H
#define KORVANE_M_FILTER_H

#include <MessageFilter.h>
#include <SupportDefs.h>

class BHandler;
class BMessage;
class BTextControl;

// Catches Enter in the edit window's text field: posts the new title to the
// application and closes the window. Every other key goes on to the field.
class MFilter : public BMessageFilter
{
public:
	MFilter(BTextControl* textControl, uint32 messageCode);
	~MFilter() override;

	filter_result Filter(BMessage* message, BHandler** target) override;
	filter_result HandleKeys(BMessage* message);

private:
	BTextControl* fTextControl;
	uint32 fMessageCode;
};

#endif
