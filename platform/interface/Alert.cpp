#include "Alert.h"

#include "AlertDisplay.h"

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width width, alert_type type)
    : fTitle(title != nullptr ? title : ""), fText(text != nullptr ? text : ""), fWidth(width),
      fType(type)
{
	for (const char* button : {button0, button1, button2}) {
		if (button == nullptr)
			break;
		fButtons.push_back(button);
	}
}

BAlert::~BAlert() {}

int32 BAlert::Go()
{
	int32 pressed = display::RunAlert(fTitle, fText, fButtons, static_cast<int>(fType));
	delete this;
	return pressed;
}

void BAlert::CloseAll()
{
	display::CloseAlerts();
}
