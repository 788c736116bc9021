#ifndef KORVANE_PLATFORM_ALERT_DISPLAY_H
#define KORVANE_PLATFORM_ALERT_DISPLAY_H

#include <SupportDefs.h>

#include <string>
#include <vector>

// The display side of BAlert.
namespace display
{

// Shows an alert window and waits until one of its buttons is pressed;
// returns the button's index. Returns -1 at once without buttons, without
// a display or on the display thread, and -1 when the display ends first
// or CloseAlerts closes it. type is the alert_type (its icon).
int32 RunAlert(const std::string& title, const std::string& text,
               const std::vector<std::string>& buttons, int type);

// Closes every alert shown and lets none show for the rest of the process:
// each waiting RunAlert returns -1, and every later one at once. Any thread.
void CloseAlerts();

} // namespace display

#endif
