#ifndef KORVANE_PLATFORM_STATUS_BAR_DISPLAY_H
#define KORVANE_PLATFORM_STATUS_BAR_DISPLAY_H

#include "Display.h"

#include <string>

// The display side of a BStatusBar: a StatusBarWidget, a progress bar
// under a line of four labels.
namespace display
{

struct StatusBarTexts {
	std::string label;
	std::string text;
	std::string trailingText;
	std::string trailingLabel;
};

void CreateStatusBar(Token token, Token parent, const char* name);
void SetStatusBarTexts(Token token, const StatusBarTexts& texts);
// The bar is filled by value / max; empty when max is 0 or less.
void SetStatusBarValue(Token token, float value, float max);

} // namespace display

#endif
