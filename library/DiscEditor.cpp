#include "DiscEditor.h"

#include <cstdio>
#include <vector>

#include "Command.h"
#include "DeviceLock.h"
#include "MiniDisc.h"
#include "TitleEdit.h"

DiscEditor::DiscEditor(MiniDisc* disc) : fDisc(disc) {}

int32 DiscEditor::MoveTrack(int32 from, int32 to)
{
	DeviceLock lock(fDisc->fLock);
	if (!lock.Held() || fDisc->fDevice == nullptr)
		return -1;
	if (from < 0 || to < 0 || from > 0xFFFF || to > 0xFFFF) {
		fprintf(stderr, "MoveTrack:\tNo such track\n");
		return -1;
	}
	const std::vector<uint8> command = {0x00,
	                                    0x18,
	                                    0x43,
	                                    0xFF,
	                                    0x00,
	                                    0x00,
	                                    0x20,
	                                    0x10,
	                                    0x01,
	                                    static_cast<uint8>(from >> 8),
	                                    static_cast<uint8>(from),
	                                    0x20,
	                                    0x10,
	                                    0x01,
	                                    static_cast<uint8>(to >> 8),
	                                    static_cast<uint8>(to)};
	std::vector<uint8> reply;
	if (Command::Run(*fDisc, fDisc->fDevice, command, reply, "MoveTrack") != Command::kAccepted)
		return -1;
	// The recorder leaves the title alone: the ranges are moved here.
	return TitleEdit::Apply(*fDisc, fDisc->fDevice, "MoveTrack", [&](TitleRecords& records) {
		records.TrackMoved(from + 1, to + 1);
		return true;
	});
}

int32 DiscEditor::EraseDisc()
{
	DeviceLock lock(fDisc->fLock);
	if (!lock.Held() || fDisc->fDevice == nullptr)
		return -1;
	const std::vector<uint8> command = {0x00, 0x18, 0x40, 0xFF, 0x00, 0x00};
	std::vector<uint8> reply;
	return Command::Run(*fDisc, fDisc->fDevice, command, reply, "EraseDisc") == Command::kAccepted
	           ? 0
	           : -1;
}

int32 DiscEditor::SetDiscTitle(const char* name)
{
	DeviceLock lock(fDisc->fLock);
	if (!lock.Held() || fDisc->fDevice == nullptr || !TitleEdit::NameFits(name, "SetDiscTitle"))
		return -1;
	return TitleEdit::Apply(*fDisc, fDisc->fDevice, "SetDiscTitle", [&](TitleRecords& records) {
		records.SetDiscName(name);
		return true;
	});
}

int32 DiscEditor::AddGroup(int32 first, int32 last, const char* name)
{
	DeviceLock lock(fDisc->fLock);
	if (!lock.Held() || fDisc->fDevice == nullptr || !TitleEdit::NameFits(name, "AddGroup"))
		return -1;
	const int32 count = Command::CountTracks(*fDisc, fDisc->fDevice, "AddGroup");
	if (count < 0)
		return -1;
	if (first < 1 || last < first || last > count) {
		fprintf(stderr, "AddGroup:\tNo tracks %i to %i on the disc\n", first, last);
		return -1;
	}
	return TitleEdit::Apply(*fDisc, fDisc->fDevice, "AddGroup", [&](TitleRecords& records) {
		if (records.AddGroup(first, last, name))
			return true;
		fprintf(stderr, "AddGroup:\tTracks %i to %i are in a group already\n", first, last);
		return false;
	});
}

int32 DiscEditor::RenameGroup(int32 group, const char* name)
{
	DeviceLock lock(fDisc->fLock);
	if (!lock.Held() || fDisc->fDevice == nullptr || !TitleEdit::NameFits(name, "RenameGroup"))
		return -1;
	return TitleEdit::Apply(*fDisc, fDisc->fDevice, "RenameGroup", [&](TitleRecords& records) {
		if (records.RenameGroup(group, name))
			return true;
		fprintf(stderr, "RenameGroup:\tNo group %i\n", group);
		return false;
	});
}

int32 DiscEditor::RemoveGroup(int32 group)
{
	DeviceLock lock(fDisc->fLock);
	if (!lock.Held() || fDisc->fDevice == nullptr)
		return -1;
	return TitleEdit::Apply(*fDisc, fDisc->fDevice, "RemoveGroup", [&](TitleRecords& records) {
		if (records.RemoveGroup(group))
			return true;
		fprintf(stderr, "RemoveGroup:\tNo group %i\n", group);
		return false;
	});
}
