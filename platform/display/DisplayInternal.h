#ifndef KORVANE_PLATFORM_DISPLAY_INTERNAL_H
#define KORVANE_PLATFORM_DISPLAY_INTERNAL_H

#include <SupportDefs.h>

#include <functional>

class QObject;

// The kits' side of the display thread. Widgets are named by tokens that
// any thread may make; only the display thread resolves them.
namespace display
{

typedef uint64 Token;

Token NewToken();

// Queues op for the display thread. Ops run one at a time in the order they
// were queued; while the display does not run they are dropped.
void Post(std::function<void()> op);

// Runs op on the display thread and returns once it has run (true), or at
// once, without running it, when the display does not run or ends first
// (false). On the display thread itself op runs straight away.
bool Call(const std::function<void()>& op);

// Returns once every op queued before has run.
void Sync();

bool IsRunning();
bool IsDisplayThread();

// Display thread only. A widget is forgotten when it is destroyed.
void Register(Token token, QObject* object);
QObject* Find(Token token);
template <class T> T* FindAs(Token token)
{
	return dynamic_cast<T*>(Find(token));
}
// Destroys the widget of token (and its children).
void Destroy(Token token);

// Numbers top-level widgets in the order they are made (display thread).
int64 NextWindowSerial();

// Sets be_plain_font and its kin from the display's default font.
void SetSystemFonts(const char* family, float size);

} // namespace display

#endif
