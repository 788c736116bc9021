#ifndef KORVANE_TITLE_EDIT_H
#define KORVANE_TITLE_EDIT_H

#include <functional>

#include "SupportDefs.h"
#include "TitleRecords.h"
#include "USBDevice.h"

class MiniDisc;

// A change of the disc title's records as one read and one write under the
// device lock, which the caller holds.
namespace TitleEdit
{

// Reads the title afresh and lets edit change its records; edit returns
// false after printing why it refuses. When the records changed, writes the
// new title and reads the recorder's answer. 0, or -1 after a message.
int32 Apply(MiniDisc& disc, USBDevice* device, const char* tag,
            const std::function<bool(TitleRecords&)>& edit);

// False, after printing "<tag>:\tA name cannot hold \"/\"\n": the title
// cuts its records at every "/".
bool NameFits(const char* name, const char* tag);

} // namespace TitleEdit

#endif
