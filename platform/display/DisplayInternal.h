#ifndef KORVANE_PLATFORM_DISPLAY_INTERNAL_H
#define KORVANE_PLATFORM_DISPLAY_INTERNAL_H

#include "Display.h"

#include <functional>

class QObject;

// The display side of the display thread: queues, calls and the registry
// that resolves tokens to widgets. For the sources of this folder only.
namespace display
{

// Starts the display thread if it is not running and returns once its
// QApplication exists. BApplication calls it through its display hooks.
void Start();

// Ends the display thread. Called once the BApplication is gone.
void Stop();

bool IsRunning();

// Queues op for the display thread. Ops run one at a time in the order they
// were queued; while the display does not run they are dropped.
void Post(std::function<void()> op);

// Runs op on the display thread and returns once it has run (true), or at
// once, without running it, when the display does not run or ends first
// (false). On the display thread itself op runs straight away.
bool Call(const std::function<void()>& op);

bool IsDisplayThread();

// Display thread only. A widget is forgotten when it is destroyed.
void Register(Token token, QObject* object);
QObject* Find(Token token);
// The token a widget is registered under, 0 for none.
Token FindToken(const QObject* object);
template <class T> T* FindAs(Token token)
{
	return dynamic_cast<T*>(Find(token));
}
// Destroys the widget of token (and its children).
void Destroy(Token token);

// Queues op for the widget of token; it runs with the widget when that
// still exists and is a Widget, and not at all otherwise.
template <class Widget, class Op> void PostTo(Token token, Op op)
{
	Post([token, op] {
		if (Widget* widget = FindAs<Widget>(token))
			op(widget);
	});
}

// Numbers top-level widgets in the order they are made (display thread).
int64 NextWindowSerial();

} // namespace display

#endif
