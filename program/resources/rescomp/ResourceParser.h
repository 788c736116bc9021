#ifndef KORVANE_RESCOMP_RESOURCE_PARSER_H
#define KORVANE_RESCOMP_RESOURCE_PARSER_H

#include <string>

#include "ResourceSet.h"

// Reads the resource source text:
//
//   # a comment, to the end of the line
//   palette
//       <char> <index> <RRGGBBAA>     one line per colour an icon uses
//   end
//   resource <TYPE> <id> "<name>"
//       icon <width> <height>         then <height> rows of <width> palette characters
//       string "<text>"               the text and its terminating NUL
//       text <length> "<text>"        the text in a NUL-padded field of <length> bytes
//       uint32 <value>                four bytes, little-endian
//       zeros <count>                 <count> zero bytes
//       message <code>                a flattened message with that code and no fields
//   end
//
// Texts take the escapes \n \t \\ \" and \0.
class ResourceParser
{
public:
	// Fills set from text; false on the first fault, which Error() then
	// names as "<line>: <what>".
	bool Parse(const std::string& text, ResourceSet* set);
	const std::string& Error() const { return fError; }

private:
	std::string fError;
};

#endif
