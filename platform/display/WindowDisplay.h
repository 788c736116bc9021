#ifndef KORVANE_PLATFORM_WINDOW_DISPLAY_H
#define KORVANE_PLATFORM_WINDOW_DISPLAY_H

#include "Display.h"

#include <Messenger.h>
#include <Rect.h>

#include <string>

// The display side of a BWindow: its top-level widget. What the user does
// to it (close box, move, resize, minimise, activation) is posted to window.
// Geometry changes carry the window's count of its own changes (serial),
// and the reports carry the count the widget last saw, so that the window
// can tell an echo of an older change from the user's move.
namespace display
{

void CreateWindow(Token token, const BMessenger& window, const std::string& title);
void SetWindowTitle(Token token, const std::string& title);
// The content area in screen coordinates; a fixed window keeps that size.
void SetWindowFrame(Token token, const BRect& frame, int64 serial, bool fixedSize);
void SetWindowVisibility(Token token, bool hidden, bool minimized, int64 serial);
void ActivateWindow(Token token);
// Closes the widget for good and destroys it.
void CloseWindow(Token token);

} // namespace display

#endif
