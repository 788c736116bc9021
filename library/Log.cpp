#include "Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace
{

struct Sink {
	korvane_log_cb cb;
	void* user;
};

std::mutex gSinkMutex;
Sink gSink = {nullptr, nullptr};

Sink CurrentSink()
{
	std::lock_guard<std::mutex> hold(gSinkMutex);
	return gSink;
}

void WriteFormatted(korvane_log_stream stream, const char* format, va_list args)
{
	va_list again;
	va_copy(again, args);
	const int length = vsnprintf(nullptr, 0, format, args);
	if (length >= 0) {
		std::string text(static_cast<size_t>(length) + 1, '\0');
		vsnprintf(text.data(), text.size(), format, again);
		text.pop_back();
		Log::Write(stream, text.c_str());
	}
	va_end(again);
}

} // namespace

void korvane_set_log_cb(korvane_log_cb cb, void* user)
{
	std::lock_guard<std::mutex> hold(gSinkMutex);
	gSink = {cb, user};
}

namespace Log
{

void Write(korvane_log_stream stream, const char* text)
{
	const Sink sink = CurrentSink();
	if (sink.cb != nullptr) {
		sink.cb(stream, text, sink.user);
		return;
	}
	if (stream == KORVANE_LOG_ERROR) {
		fputs(text, stderr);
		return;
	}
	fputs(text, stdout);
	fflush(stdout);
}

void Trace(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	WriteFormatted(KORVANE_LOG_TRACE, format, args);
	va_end(args);
}

void Error(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	WriteFormatted(KORVANE_LOG_ERROR, format, args);
	va_end(args);
}

} // namespace Log
