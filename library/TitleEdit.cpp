#include "TitleEdit.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Command.h"
#include "MiniDisc.h"
#include "title_write.h"

namespace
{

const size_t kWriteReplyLength = 21;

void PutBig16(std::vector<uint8>& bytes, size_t value)
{
	bytes.push_back(static_cast<uint8>(value >> 8));
	bytes.push_back(static_cast<uint8>(value));
}

} // namespace

namespace TitleEdit
{

int32 Apply(MiniDisc& disc, USBDevice* device, const char* tag,
            const std::function<bool(TitleRecords&)>& edit)
{
	char* read = disc.GetRawDiscName();
	if (read == nullptr) {
		fprintf(stderr, "%s:\tCannot read the disc title\n", tag);
		return -1;
	}
	const std::string old = read;
	free(read);

	TitleRecords records(old);
	const std::string before = records.Text();
	if (!edit(records))
		return -1;
	const std::string title = records.Text();
	if (title == before)
		return 0;
	if (title.size() > static_cast<size_t>(kLongestTitle)) {
		fprintf(stderr, "%s:\tTitle too long (%i bytes, at most %i)\n", tag,
		        static_cast<int32>(title.size()), kLongestTitle);
		return -1;
	}

	// Both lengths in full 16 bits: the new title's and the one it replaces.
	std::vector<uint8> command = {0x00, 0x18, 0x07, 0x02, 0x20, 0x18, 0x01, 0x00,
	                              0x00, 0x30, 0x00, 0x0A, 0x00, 0x50, 0x00};
	PutBig16(command, title.size());
	command.insert(command.end(), {0x00, 0x00});
	PutBig16(command, old.size());
	command.insert(command.end(), title.begin(), title.end());
	std::vector<uint8> reply;
	if (Command::Run(disc, device, command, reply, tag, kWriteReplyLength) != Command::kAccepted)
		return -1;
	return 0;
}

bool NameFits(const char* name, const char* tag)
{
	if (MiniDisc::FitsRecord(name))
		return true;
	fprintf(stderr, "%s:\tA name cannot hold \"/\"\n", tag);
	return false;
}

} // namespace TitleEdit
