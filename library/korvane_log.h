#ifndef KORVANE_LOG_H
#define KORVANE_LOG_H

// Where the library's console trace goes. By default its trace lines and
// hex dumps go to standard output and its failures to standard error; a
// program that wants them elsewhere (in a file, in its own log, nowhere)
// hands the library a function that takes every text instead.

// Which of the two streams a text belongs to.
enum korvane_log_stream {
	KORVANE_LOG_TRACE = 0, // standard output by default
	KORVANE_LOG_ERROR = 1, // standard error by default
};

// Takes one text of the trace: a whole line, part of one, or a hex dump,
// exactly the bytes the default would write. It is called on whichever
// thread traces, never under a lock of the library, and must not call the
// library.
typedef void (*korvane_log_cb)(korvane_log_stream stream, const char* text, void* user);

// From now on every text goes to cb with user; null gives the default back.
void korvane_set_log_cb(korvane_log_cb cb, void* user);

#endif
