#ifndef KORVANE_CLI_NUMBER_H
#define KORVANE_CLI_NUMBER_H

#include <string>

#include "SupportDefs.h"

// Track and group numbers as the user types them: an optional sign, then
// decimal digits ("3", "03", "+3", "-1"). Whether such a number is on the
// disc is the disc's to say; anything else is bad usage.
namespace CliNumber
{

bool IsNumber(const std::string& text);
// The value of a number; one of more than six digits counts as 1000000
// (or -1000000), past every track and group of a disc.
int32 Value(const std::string& text);
// The number as the tool names it: "+3" and "03" are "3".
std::string Text(const std::string& text);

} // namespace CliNumber

#endif
