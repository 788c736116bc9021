// The raw title reader and writer on any text: no crash, and a rename keeps
// every group record (read, rebuild with a new name, read again: the same
// groups).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Channel.h"
#include "ScriptedDevice.h"
#include "libkorvane.h"

namespace
{

// The most title bytes one title reply carries: its length is one byte.
const size_t kLongestReadable = 255 - 25;

MiniDisc* ReadDisc(Channel& channel, const std::vector<uint8_t>& text)
{
	std::vector<uint8_t> script;
	fuzz::AppendTitleReply(script, text);
	fuzz::SetScript(script.data(), script.size());
	return new MiniDisc(&channel);
}

bool SameRecord(const group_record* a, const group_record* b)
{
	return a != nullptr && b != nullptr && a->first == b->first && a->last == b->last &&
	       strcmp(a->name, b->name) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > kLongestReadable)
		return 0;
	Channel channel("/dev/bus/usb/001/002");
	const std::vector<uint8_t> text(data, data + size);
	MiniDisc* first = ReadDisc(channel, text);
	char* renamed = first->NewRawDiscName("New");
	if (renamed != nullptr && strlen(renamed) <= kLongestReadable) {
		MiniDisc* again =
		    ReadDisc(channel, std::vector<uint8_t>(renamed, renamed + strlen(renamed)));
		if (strcmp(again->GetDiscName(), "New") != 0 ||
		    again->CountGroups() != first->CountGroups()) {
			fprintf(stderr, "rename of \"%s\" read back as \"%s\" with %i groups, not %i\n",
			        first->RawTitle(), renamed, again->CountGroups(), first->CountGroups());
			abort();
		}
		for (int32 i = 1; i < first->CountGroups(); i++) {
			if (!SameRecord(first->GroupAt(i), again->GroupAt(i))) {
				fprintf(stderr, "rename of \"%s\" as \"%s\" changed group %i\n", first->RawTitle(),
				        renamed, i);
				abort();
			}
		}
		delete again;
	}
	free(renamed);
	delete first;
	return 0;
}
