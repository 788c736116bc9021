#include "TitleRecords.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "RawTitle.h"

namespace
{

// A whole decimal number from 1 up, no sign and no spaces.
bool TrackNumber(const std::string& text, int32* value)
{
	if (text.empty() || text.size() > 4 || text[0] == '0')
		return false;
	for (char c : text)
		if (!isdigit(static_cast<unsigned char>(c)))
			return false;
	*value = atoi(text.c_str());
	return true;
}

} // namespace

TitleRecords::TitleRecords(const std::string& raw) : fDiscChanged(false)
{
	const std::vector<std::string> pieces = RawTitle::Split(raw.c_str());
	size_t next = 0;
	if (RawTitle::HoldsDiscRecord(raw.c_str(), pieces))
		fDisc = pieces[next++];
	for (; next < pieces.size(); next++) {
		const std::string& text = pieces[next];
		Record record = {text, false, false, 0, 0, "", false};
		size_t semicolon = text.find(';');
		if (semicolon != std::string::npos) {
			std::string range = text.substr(0, semicolon);
			record.name = text.substr(semicolon + 1);
			size_t dash = range.find('-');
			if (range.empty()) {
				record.group = true;
			} else if (dash == std::string::npos) {
				record.group = record.range = TrackNumber(range, &record.first);
				record.last = record.first;
			} else {
				record.group = record.range = TrackNumber(range.substr(0, dash), &record.first) &&
				                              TrackNumber(range.substr(dash + 1), &record.last) &&
				                              record.first <= record.last;
			}
		}
		fGroups.push_back(record);
	}
}

TitleRecords::Record* TitleRecords::Group(int32 group)
{
	if (group < 1 || group > static_cast<int32>(fGroups.size()))
		return nullptr;
	return &fGroups[static_cast<size_t>(group - 1)];
}

void TitleRecords::SetDiscName(const std::string& name)
{
	fDisc = "0;" + name;
	fDiscChanged = true;
}

bool TitleRecords::AddGroup(int32 first, int32 last, const std::string& name)
{
	for (const Record& record : fGroups)
		if (record.range && record.first <= last && first <= record.last)
			return false;
	fGroups.push_back({"", true, true, first, last, name, true});
	return true;
}

bool TitleRecords::RenameGroup(int32 group, const std::string& name)
{
	Record* record = Group(group);
	if (record == nullptr || !record->group)
		return false;
	record->name = name;
	record->changed = true;
	return true;
}

bool TitleRecords::RemoveGroup(int32 group)
{
	Record* record = Group(group);
	if (record == nullptr)
		return false;
	Drop(record);
	return true;
}

void TitleRecords::Drop(const Record* record)
{
	fGroups.erase(fGroups.begin() + (record - fGroups.data()));
}

// Every track number from on moves by by.
void TitleRecords::Shift(Record& record, int32 from, int32 by)
{
	if (!record.range)
		return;
	if (record.first >= from) {
		record.first += by;
		record.changed = true;
	}
	if (record.last >= from) {
		record.last += by;
		record.changed = true;
	}
}

void TitleRecords::TrackDeleted(int32 number)
{
	for (Record& record : fGroups)
		if (record.range && record.first <= number && number <= record.last) {
			record.last--;
			record.changed = true;
		}
	for (Record& record : fGroups)
		if (record.range && record.first > number)
			Shift(record, number, -1);
	fGroups.erase(std::remove_if(fGroups.begin(), fGroups.end(),
	                             [](const Record& r) { return r.range && r.last < r.first; }),
	              fGroups.end());
}

void TitleRecords::TrackMoved(int32 from, int32 to)
{
	if (from == to)
		return;
	Record* home = nullptr;
	for (Record& record : fGroups)
		if (record.range && record.first <= from && from <= record.last && home == nullptr)
			home = &record;

	// Take the track out: its group shrinks, the later ones close up.
	if (home != nullptr) {
		home->last--;
		home->changed = true;
	}
	for (Record& record : fGroups)
		if (&record != home && record.range && record.first > from)
			Shift(record, from, -1);

	// Where it lands: beside its own group's tracks, or inside another's.
	const bool homeLeft = home != nullptr && home->last >= home->first;
	Record* joins = nullptr;
	if (homeLeft && home->first <= to && to <= home->last + 1)
		joins = home;
	for (Record& record : fGroups)
		if (joins == nullptr && record.range && record.last >= record.first && record.first < to &&
		    to <= record.last)
			joins = &record;
	if (joins == nullptr && home != nullptr && !homeLeft)
		joins = home;

	// Put it in: the tracks from there on move up one.
	for (Record& record : fGroups)
		if (&record != joins || joins->last >= joins->first)
			Shift(record, to, 1);
	if (joins != nullptr) {
		const bool empty = joins->last < joins->first;
		joins->first = empty ? to : std::min(joins->first, to);
		joins->last = empty ? to : std::max(joins->last, to);
		joins->changed = true;
	}
	fGroups.erase(std::remove_if(fGroups.begin(), fGroups.end(),
	                             [](const Record& r) { return r.range && r.last < r.first; }),
	              fGroups.end());
}

std::string TitleRecords::Text() const
{
	std::string text;
	if (!fDisc.empty() || fDiscChanged)
		text += fDisc + "//";
	for (const Record& record : fGroups) {
		if (!record.changed) {
			text += record.text;
		} else if (record.first == 0) {
			text += ";" + record.name;
		} else {
			text += std::to_string(record.first);
			if (record.last != record.first)
				text += "-" + std::to_string(record.last);
			text += ";" + record.name;
		}
		text += "//";
	}
	return text;
}
