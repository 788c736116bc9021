#ifndef KORVANE_TITLE_EDIT_H
#define KORVANE_TITLE_EDIT_H

#include <functional>
#include <string>

#include "Channel.h"
#include "Command.h"
#include "SupportDefs.h"
#include "TitleRecords.h"

// The disc title on the recorder: its one read, its one write, and a change
// of its records as one read and one write. The caller holds the device
// lock.
namespace TitleEdit
{

// The raw title as the recorder stores it; false after the message of the
// failing step ("GetDiscName:\t...").
bool Read(Channel& channel, std::string* raw);

// Writes title over one of oldLength bytes and reads the recorder's
// answer; a message tagged tag unless it took the title.
Command::Outcome Write(Channel& channel, const std::string& title, size_t oldLength,
                       const char* tag);

// Reads the title afresh and lets edit change its records; edit returns
// false after printing why it refuses. When the records changed, writes the
// new title. 0, or -1 after a message.
int32 Apply(Channel& channel, const char* tag, const std::function<bool(TitleRecords&)>& edit);

// Whether name can stand as a record of the raw title: it holds no "/".
bool FitsRecord(const char* name);
// False, after printing "<tag>:\tA name cannot hold \"/\"\n": the title
// cuts its records at every "/".
bool NameFits(const char* name, const char* tag);

} // namespace TitleEdit

#endif
