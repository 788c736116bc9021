#ifndef KORVANE_LIBRARY_LOG_H
#define KORVANE_LIBRARY_LOG_H

#include "korvane_log.h"

// The one way the library writes its console trace: each call hands one
// text to the function korvane_set_log_cb set, or by default writes it to
// standard output (the trace, flushed) or standard error (the failures).
namespace Log
{

void Write(korvane_log_stream stream, const char* text);
// printf-style; the trace on standard output.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// printf-style; a failure on standard error.
void Error(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace Log

#endif
