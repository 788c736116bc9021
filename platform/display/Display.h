#ifndef KORVANE_PLATFORM_DISPLAY_H
#define KORVANE_PLATFORM_DISPLAY_H

#include <SupportDefs.h>

// The display thread: Qt runs in a thread of its own, like an app_server.
// The kits talk to it through the functions of this folder's *Display.h
// headers: widgets are named by tokens that any thread may make, every
// change is queued for the display thread without waiting, and no kit ever
// sees a Qt type.
namespace display
{

typedef uint64 Token;

Token NewToken();

// Returns once every change queued before has been carried out.
void Sync();

} // namespace display

#endif
