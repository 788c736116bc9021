#ifndef KORVANE_TITLE_WRITE_H
#define KORVANE_TITLE_WRITE_H

#include "SupportDefs.h"

// The longest title the library writes, disc or track. A title reply is 25
// bytes before the title, and the length poll names its length in one
// byte: a longer title could be written but never read back.
const int32 kLongestTitle = 230;

// What a disc or track without a title reads as. It is shown, never written.
inline constexpr char kUntitled[] = "<UNTITLED>";

// Why the last title write of a disc or track object was not made.
enum title_refusal : int32 {
	TITLE_SENT = 0,
	// The device lock could not be taken.
	TITLE_NO_LOCK,
	// The disc title could not be read, so a rename would lose its groups.
	TITLE_UNREADABLE,
	// A disc name holding "/", which the disc title uses between records.
	TITLE_HAS_SLASH,
	// Longer than kLongestTitle bytes (a disc's whole raw title).
	TITLE_TOO_LONG,
	// The command send failed: the recorder has gone or did not answer.
	TITLE_SEND_FAILED,
	// The recorder answered that it did not take the title.
	TITLE_REFUSED,
};

#endif
