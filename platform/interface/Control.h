#ifndef KORVANE_PLATFORM_CONTROL_H
#define KORVANE_PLATFORM_CONTROL_H

#include <View.h>

#include <string>

class BMessage;

// A view with a label and a message it sends when invoked. Without a target
// the message goes to the control's window.
class BControl : public BView
{
public:
	BControl(BRect frame, const char* name, const char* label, BMessage* message,
	         uint32 resizingMode, uint32 flags);
	virtual ~BControl();

	virtual void SetLabel(const char* label);
	const char* Label() const { return fLabel.c_str(); }

	// Takes ownership of message; the previous one is deleted.
	void SetMessage(BMessage* message);
	BMessage* Message() const { return fMessage; }
	uint32 Command() const;

	// A null target means the window.
	void SetTarget(BHandler* target);
	BHandler* Target() const { return fTarget; }

	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const { return fEnabled; }

	// Posts a copy of message (or of Message()) to the target.
	virtual status_t Invoke(BMessage* message = nullptr);

protected:
	bool fEnabled = true;

private:
	std::string fLabel;
	BMessage* fMessage;
	BHandler* fTarget = nullptr;
};

#endif
