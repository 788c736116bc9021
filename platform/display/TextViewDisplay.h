#ifndef KORVANE_PLATFORM_TEXT_VIEW_DISPLAY_H
#define KORVANE_PLATFORM_TEXT_VIEW_DISPLAY_H

#include "Display.h"

#include <Messenger.h>

#include <string>

// The display side of a BTextView: a line edit that never edits itself.
// Its keys go to input as B_KEY_DOWN, its selection as
// kMsgDisplaySelection (byte offsets); the view sends back the text and the
// selection it decided on.
namespace display
{

void CreateTextView(Token token, Token parent, const char* name, const BMessenger& input);
// Offsets count bytes of the UTF-8 text.
void SetTextViewText(Token token, const std::string& text, int32 selectionStart,
                     int32 selectionEnd);

// The desktop's clipboard.
void SetClipboardText(const std::string& text);
// Waits for the display; empty when it does not run.
std::string ClipboardText();

} // namespace display

#endif
