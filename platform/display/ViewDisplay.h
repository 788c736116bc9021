#ifndef KORVANE_PLATFORM_VIEW_DISPLAY_H
#define KORVANE_PLATFORM_VIEW_DISPLAY_H

#include "Display.h"

#include <Font.h>
#include <GraphicsDefs.h>
#include <Rect.h>

#include <string>

// The display side of a plain BView, and what every kind of view shares.
namespace display
{

// A plain widget under the widget of parent (a window's top view or
// another view).
void CreateView(Token token, Token parent, const char* name);

// The frame in the parent's coordinates.
void SetFrame(Token token, const BRect& frame);
// The widget is drawn with the view colour as background and the high
// colour as text.
void SetColors(Token token, rgb_color view, rgb_color high);
void SetFont(Token token, const BFont& font);
void SetVisible(Token token, bool visible);
void SetFocus(Token token);

// Destroys the widget of token and its children.
void DestroyWidget(Token token);

} // namespace display

#endif
