#ifndef KORVANE_PLATFORM_DISPLAY_H
#define KORVANE_PLATFORM_DISPLAY_H

// The display thread: Qt runs in a thread of its own, like an app_server.
namespace display
{

// Starts the display thread if it is not running and returns once its
// QApplication exists. Called by the BApplication constructor.
void Start();

// Ends the display thread. Called once the BApplication is gone.
void Stop();

} // namespace display

#endif
