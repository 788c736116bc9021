#ifndef KORVANE_PRINTHEX_H
#define KORVANE_PRINTHEX_H

#include "SupportDefs.h"

// The console dump of a reply on standard output: sixteen bytes a line,
// hexadecimal first, then the bytes as characters (0 to 29 shown as ".").
void Printhex(const unsigned char* data, uint32 length);

#endif
