#include "TitleEdit.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Command.h"
#include "CommandBytes.h"
#include "Exchange.h"
#include "Log.h"
#include "title_write.h"

namespace
{

const size_t kWriteReplyLength = 21;

} // namespace

namespace TitleEdit
{

bool Read(Channel& channel, std::string* raw)
{
	const std::vector<uint8> command = CommandBytes::DiscTitleQuery();
	char* title = Exchange(channel, Exchange::Length::kUnsigned)
	                  .QueryTitle(command.data(), static_cast<uint16>(command.size()),
	                              {"GetDiscName:\tBad return\n", Exchange::Refuse::kEmptyOrRejected,
	                               "GetDiscName:\tSomething went wrong\n",
	                               "GetDiscName:\tBad return on title request\n"},
	                              "");
	if (title == nullptr)
		return false;
	*raw = title;
	free(title);
	return true;
}

Command::Outcome Write(Channel& channel, const std::string& title, size_t oldLength,
                       const char* tag)
{
	std::vector<uint8> reply;
	return Command::Run(channel, CommandBytes::DiscTitleWrite(title, oldLength), reply, tag,
	                    kWriteReplyLength);
}

int32 Apply(Channel& channel, const char* tag, const std::function<bool(TitleRecords&)>& edit)
{
	std::string old;
	if (!Read(channel, &old)) {
		Log::Error("%s:\tCannot read the disc title\n", tag);
		return -1;
	}

	TitleRecords records(old);
	const std::string before = records.Text();
	if (!edit(records))
		return -1;
	const std::string title = records.Text();
	if (title == before)
		return 0;
	if (title.size() > static_cast<size_t>(kLongestTitle)) {
		Log::Error("%s:\tTitle too long (%i bytes, at most %i)\n", tag,
		           static_cast<int32>(title.size()), kLongestTitle);
		return -1;
	}
	return Write(channel, title, old.size(), tag) == Command::kAccepted ? 0 : -1;
}

bool FitsRecord(const char* name)
{
	return name == nullptr || strchr(name, '/') == nullptr;
}

bool NameFits(const char* name, const char* tag)
{
	if (FitsRecord(name))
		return true;
	Log::Error("%s:\tA name cannot hold \"/\"\n", tag);
	return false;
}

} // namespace TitleEdit
