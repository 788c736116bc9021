#include "MiniDisc.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Command.h"
#include "DeviceLock.h"
#include "Exchange.h"
#include "RawTitle.h"
#include "TitleEdit.h"
#include "Track.h"

namespace
{

const char kNoDiscRecord[] = "<Untitled>";

const ssize_t kTrackCountReplyLength = Exchange::kTrackCountByte + 1;

// The disc's exchanges poll the reply length through GetBufferLength.
Exchange DiscExchange(MiniDisc* disc, USBDevice* device)
{
	return Exchange(device, [disc] { return disc->GetBufferLength(); });
}

char* CopyText(const char* text)
{
	return strdup(text != nullptr ? text : "");
}

// The raw title from the first record after the disc record (from the first
// record when there is no disc record) to its end, each record byte for
// byte, closed by "//"; empty when no record follows.
std::string RecordsAfterDiscRecord(const char* raw)
{
	const std::vector<std::string> records = RawTitle::Split(raw);
	const char* p = raw;
	if (RawTitle::HoldsDiscRecord(raw, records)) {
		while (*p == '/')
			p++;
		while (*p != '\0' && *p != '/')
			p++;
	}
	while (*p == '/')
		p++;
	std::string tail = p;
	while (!tail.empty() && tail.back() == '/')
		tail.pop_back();
	return tail.empty() ? tail : tail + "//";
}

} // namespace

MiniDisc::MiniDisc()
    : fDiscName(nullptr), fRawTitle(nullptr), fGroupCount(0), fGroups(nullptr), fLock(nullptr),
      fDevice(nullptr), fTitleRead(false), fParseError(false), fLastRefusal(TITLE_SENT)
{
}

MiniDisc::MiniDisc(USBDevice* device, BLocker* lock) : MiniDisc()
{
	fLock = lock;
	fDevice = device;
	LoadTitle();
}

MiniDisc::~MiniDisc()
{
	free(fDiscName);
	free(fRawTitle);
	FreeGroups();
}

void MiniDisc::FreeGroups()
{
	if (fGroups == nullptr)
		return;
	for (int32 i = 0; i < fGroupCount; i++)
		free(fGroups[i].name);
	delete[] fGroups;
	fGroups = nullptr;
}

void MiniDisc::LoadTitle()
{
	// The old table goes first, while the count still describes it.
	FreeGroups();
	fGroupCount = 0;
	fParseError = false;
	free(fDiscName);
	fDiscName = nullptr;
	free(fRawTitle);

	fRawTitle = GetRawDiscName();
	fTitleRead = fRawTitle != nullptr;
	// A title that cannot be read, or that holds no record at all, loads
	// as an untitled disc; TitleRead tells the two apart.
	if (fRawTitle == nullptr)
		fRawTitle = CopyText("");
	if (RawTitle::Split(fRawTitle).empty()) {
		SetUntitled();
		return;
	}

	fGroupCount = RequestGroupCount();
	fprintf(stderr, "MD():\t\tGroupCount: %i\n", fGroupCount);
	fParseError = AllocateGroups() < 0;
	fDiscName = CopyText(fGroups[0].name);
}

void MiniDisc::SetUntitled()
{
	FreeGroups();
	fGroupCount = 1;
	fGroups = new group_record[1];
	fGroups[0] = {0, 0, CopyText(kUntitled)};
	free(fDiscName);
	fDiscName = CopyText(kUntitled);
}

int32 MiniDisc::GetBufferLength()
{
	DeviceLock lock(fLock);
	if (!lock.Held() || fDevice == nullptr)
		return -1;
	return Exchange::Poll(fDevice);
}

char* MiniDisc::GetRawDiscName()
{
	DeviceLock lock(fLock);
	if (!lock.Held() || fDevice == nullptr)
		return nullptr;

	static const uint8 kCommand[] = {0x00, 0x18, 0x06, 0x02, 0x20, 0x18, 0x01, 0x00, 0x00, 0x30,
	                                 0x00, 0x0A, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
	return DiscExchange(this, fDevice)
	    .QueryTitle(kCommand, sizeof(kCommand),
	                {"GetDiscName:\tBad return\n", Exchange::Refuse::kEmptyOrRejected,
	                 "GetDiscName:\tSomething went wrong\n",
	                 "GetDiscName:\tBad return on title request\n"},
	                "");
}

int32 MiniDisc::RequestGroupCount()
{
	const char* raw = fRawTitle != nullptr ? fRawTitle : "";
	fprintf(stderr, "RGC:\t\tRawTitle (%i): %s\n", static_cast<int32>(strlen(raw)), raw);
	std::vector<std::string> records = RawTitle::Split(raw);
	if (records.empty())
		return 0;
	return static_cast<int32>(records.size()) + (RawTitle::HoldsDiscRecord(raw, records) ? 0 : 1);
}

int32 MiniDisc::AllocateGroups()
{
	// The old table goes first, while the count still describes it.
	FreeGroups();
	if (fGroupCount <= 0)
		fGroupCount = 1;
	fGroups = new group_record[fGroupCount];
	for (int32 i = 0; i < fGroupCount; i++)
		fGroups[i] = {0, 0, CopyText("")};

	const std::string raw = fRawTitle != nullptr ? fRawTitle : "";
	if (raw.empty())
		return 0;

	std::vector<std::string> records = RawTitle::Split(raw.c_str());
	size_t next = 0;
	if (RawTitle::HoldsDiscRecord(raw.c_str(), records)) {
		const std::string& disc = records[0];
		size_t semicolon = disc.find(';');
		SetGroupData(
		    0, semicolon == std::string::npos ? disc.c_str() : disc.c_str() + semicolon + 1, 0, 0);
		next = 1;
	} else {
		SetGroupData(0, kNoDiscRecord, 0, 0);
	}

	for (int32 index = 1; next < records.size() && index < fGroupCount; next++, index++) {
		const std::string& record = records[next];
		size_t semicolon = record.find(';');
		int32 first;
		int32 last;
		std::string name;
		if (semicolon == std::string::npos) {
			// No ";": the numbers at its start, and all of it kept as the
			// name so that a rename does not lose the text. No written form
			// reads back as a negative track, so one counts as 0.
			first = last = std::max<int32>(RawTitle::ParseNumber(record), 0);
			name = record;
		} else {
			name = record.substr(semicolon + 1);
			size_t dash = record.find('-');
			if (dash < semicolon) {
				first = RawTitle::ParseNumber(record.substr(0, dash));
				last = RawTitle::ParseNumber(record.substr(dash + 1));
			} else {
				first = last = RawTitle::ParseNumber(record);
			}
		}
		if (last < first) {
			fprintf(stderr, "AlloGrp:\tTitle parse error\n");
			return -1;
		}
		SetGroupData(index, name.c_str(), first, last);
	}
	return static_cast<int32>(raw.size());
}

int32 MiniDisc::SetGroupData(int32 index, const char* name, int32 first, int32 last)
{
	if (fGroups == nullptr || index < 0 || index >= fGroupCount)
		return -1;
	char* copy = CopyText(name);
	free(fGroups[index].name);
	fGroups[index] = {first, last, copy};
	return 0;
}

void MiniDisc::PrintGroups() const
{
	if (fGroups == nullptr)
		return;
	for (int32 i = 0; i < fGroupCount; i++) {
		fprintf(stderr, "PrintGrp:\t Group %i: %s - %i - %i\n", i, fGroups[i].name,
		        fGroups[i].first, fGroups[i].last);
	}
}

const group_record* MiniDisc::GroupAt(int32 index) const
{
	if (fGroups == nullptr || index < 0 || index >= fGroupCount)
		return nullptr;
	return &fGroups[index];
}

const char* MiniDisc::GetDiscName() const
{
	return fDiscName;
}

char* MiniDisc::NewRawDiscName(const char* name)
{
	if (fGroups == nullptr)
		return nullptr;
	SetGroupData(0, name, fGroups[0].first, fGroups[0].last);
	if (fParseError) {
		// The table stops at the malformed record: keep the records as the
		// disc holds them rather than blank the ones it could not parse.
		std::string raw = std::string("0;") + fGroups[0].name + "//" +
		                  RecordsAfterDiscRecord(fRawTitle != nullptr ? fRawTitle : "");
		return CopyText(raw.c_str());
	}

	std::string raw;
	for (int32 i = 0; i < fGroupCount; i++) {
		const group_record& record = fGroups[i];
		// A range from 0 keeps its last track in the long form.
		if (i >= 1 && record.first == 0 && record.last == 0) {
			raw += ";";
		} else if (record.last != 0) {
			raw += std::to_string(record.first) + "-" + std::to_string(record.last) + ";";
		} else {
			raw += std::to_string(record.first) + ";";
		}
		raw += record.name;
		raw += "//";
	}
	return CopyText(raw.c_str());
}

bool MiniDisc::FitsRecord(const char* name)
{
	return name == nullptr || strchr(name, '/') == nullptr;
}

int32 MiniDisc::Refuse(title_refusal reason)
{
	fLastRefusal = reason;
	return -1;
}

int32 MiniDisc::SetDiscName(const char* name)
{
	DeviceLock lock(fLock);
	if (!lock.Held() || fDevice == nullptr || fGroups == nullptr)
		return Refuse(TITLE_NO_LOCK);
	if (!FitsRecord(name)) {
		// Read back, the name would end at the "/" and the rest become a
		// group record.
		fprintf(stderr, "SetDiscName:\tA disc name cannot hold \"/\"\n");
		return Refuse(TITLE_HAS_SLASH);
	}
	if (!fTitleRead) {
		// Written over an unread title, the new one would drop every group.
		LoadTitle();
		if (!fTitleRead) {
			fprintf(stderr, "SetDiscName:\tDisc title could not be read, nothing written\n");
			return Refuse(TITLE_UNREADABLE);
		}
	}

	const size_t oldLength = strlen(fRawTitle);
	const std::string oldName = fGroups[0].name;
	char* raw = NewRawDiscName(name);
	const size_t length = strlen(raw);
	if (length > static_cast<size_t>(kLongestTitle)) {
		// The recorder would take it, but it could not be read back; the
		// refused name does not stay in the table either.
		fprintf(stderr, "SetDiscName:\tTitle too long (%i bytes, at most %i)\n",
		        static_cast<int32>(length), kLongestTitle);
		SetGroupData(0, oldName.c_str(), 0, 0);
		free(raw);
		return Refuse(TITLE_TOO_LONG);
	}

	std::vector<uint8> command = {0x00, 0x18, 0x07, 0x02, 0x20, 0x18, 0x01, 0x00,
	                              0x00, 0x30, 0x00, 0x0A, 0x00, 0x50, 0x00, 0x00};
	command.push_back(static_cast<uint8>(length - 1));
	command.insert(command.end(), {0x00, 0x00, 0x00});
	command.push_back(static_cast<uint8>(oldLength));
	// The last "/" is left off: the recorder gets records ending in a
	// single one, as the length byte says.
	command.insert(command.end(), raw, raw + length - 1);
	free(raw);

	if (!DiscExchange(this, fDevice)
	         .Send(
	             command.data(), static_cast<uint16>(command.size()),
	             {"SetDiscName:\tBad return code\n", Exchange::Refuse::kNothing, nullptr, nullptr}))
		return Refuse(TITLE_SEND_FAILED);
	fLastRefusal = TITLE_SENT;
	return 0;
}

int32 MiniDisc::GetTrackCount()
{
	DeviceLock lock(fLock);
	if (!lock.Held() || fDevice == nullptr)
		return -1;

	static const uint8 kCommand[] = {0x00, 0x18, 0x06, 0x02, 0x10, 0x10, 0x01, 0x30, 0x00,
	                                 0x10, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
	static const char kFailed[] = "GetTrackCount:\tBad return on track count request\n";
	const Exchange::Steps steps = {"GetTrackCount:\tBad return\n", Exchange::Refuse::kNothing,
	                               nullptr, kFailed};
	Exchange exchange = DiscExchange(this, fDevice);
	if (!exchange.Send(kCommand, sizeof(kCommand), steps))
		return -1;
	printf("GetTrackCount()\n\n\n");
	printf("Sending again?\n");
	fflush(stdout);

	std::vector<uint8> reply;
	const ssize_t moved = exchange.Fetch(steps, reply);
	if (moved < 0)
		return -1;
	if (moved < kTrackCountReplyLength) {
		fputs(kFailed, stderr);
		return -1;
	}

	const int32 count = reply[Exchange::kTrackCountByte];
	printf("Got %s\n", std::to_string(count).c_str());
	fflush(stdout);
	return count;
}

Track* MiniDisc::GetTrackAt(int32 index)
{
	if (index < 0)
		return nullptr;
	return new Track(index, fDevice, this, fLock);
}

int32 MiniDisc::DeleteTrack(int32 index)
{
	DeviceLock lock(fLock);
	if (!lock.Held() || fDevice == nullptr)
		return -1;

	const uint8 command[] = {
	    0x00, 0x18, 0x40, 0xFF, 0x01, 0x00, 0x20, 0x10, 0x01, 0x00, static_cast<uint8>(index)};
	const int32 sent =
	    static_cast<int32>(DiscExchange(this, fDevice).Send(command, sizeof(command)));
	if (sent < 0 || !HoldsTrackGroups())
		return sent;

	// The recorder leaves the group ranges as they were: once it has taken
	// the track away, the ranges are moved here, so that no group points at
	// the wrong tracks.
	std::vector<uint8> reply;
	if (Command::Finish(*this, fDevice, reply, "DeleteTrack") != Command::kAccepted)
		return -1;
	const int32 number = (index & 0xFF) + 1;
	if (TitleEdit::Apply(*this, fDevice, "DeleteTrack", [number](TitleRecords& records) {
		    records.TrackDeleted(number);
		    return true;
	    }) < 0)
		return -1;
	return sent;
}

bool MiniDisc::HoldsTrackGroups() const
{
	for (int32 i = 1; fGroups != nullptr && i < fGroupCount; i++)
		if (fGroups[i].first >= 1)
			return true;
	return false;
}
