#include "TitleRecords.h"

#include <algorithm>
#include <cctype>

#include "RawTitle.h"

namespace
{

// The one place that says which forms a track number may take: digits,
// leading zeros allowed, with spaces around them; no sign, nothing else.
// At most five digits, so that no number overflows.
bool TrackNumber(const std::string& text, int32* value)
{
	size_t begin = text.find_first_not_of(' ');
	size_t end = text.find_last_not_of(' ');
	if (begin == std::string::npos || end - begin >= 5)
		return false;
	int32 number = 0;
	for (size_t i = begin; i <= end; i++) {
		if (!isdigit(static_cast<unsigned char>(text[i])))
			return false;
		number = number * 10 + (text[i] - '0');
	}
	*value = number;
	return true;
}

bool IsTracks(const TitleRecords::Kind kind)
{
	return kind == TitleRecords::kTracks;
}

// The run of "/" after each record of raw (RawTitle::Split's records), when
// another record follows; empty after the last.
std::vector<std::string> Separators(const std::string& raw, size_t count)
{
	std::vector<std::string> separators;
	size_t at = raw.find_first_not_of('/');
	while (at != std::string::npos && separators.size() < count) {
		const size_t end = std::min(raw.find('/', at), raw.size());
		const size_t next = raw.find_first_not_of('/', end);
		separators.push_back(next != std::string::npos ? raw.substr(end, next - end) : "");
		at = next;
	}
	separators.resize(count);
	return separators;
}

} // namespace

TitleRecords::TitleRecords(const std::string& raw) : fHoldsDisc(false), fDiscChanged(false)
{
	const std::vector<std::string> pieces = RawTitle::Split(raw.c_str());
	const std::vector<std::string> separators = Separators(raw, pieces.size());
	size_t next = 0;
	if (RawTitle::HoldsDiscRecord(raw.c_str(), pieces)) {
		fHoldsDisc = true;
		fDiscAfter = separators[next];
		fDisc = pieces[next++];
	}
	for (; next < pieces.size(); next++) {
		fGroups.push_back(Parse(pieces[next]));
		fGroups.back().after = separators[next];
	}
}

TitleRecords::Record TitleRecords::Parse(const std::string& text)
{
	Record record = {text, "", kOther, 0, 0, text, false};
	const size_t semicolon = text.find(';');
	if (semicolon == std::string::npos)
		return record;
	const std::string range = text.substr(0, semicolon);
	const std::string name = text.substr(semicolon + 1);
	const size_t dash = range.find('-');
	int32 first = 0;
	int32 last = 0;
	if (range.find_first_not_of(' ') == std::string::npos) {
		// ";name": a group without tracks.
	} else if (dash == std::string::npos) {
		if (!TrackNumber(range, &first))
			return record;
		last = first;
	} else if (!TrackNumber(range.substr(0, dash), &first) ||
	           !TrackNumber(range.substr(dash + 1), &last)) {
		return record;
	}
	record.name = name;
	if (first == 0 && last == 0)
		record.kind = kNoTracks;
	else if (first == 0)
		record.kind = kOther;
	else if (last < first)
		record.kind = kReversed;
	else
		record.kind = kTracks;
	if (record.kind != kOther) {
		record.first = first;
		record.last = last;
	} else {
		record.name = text;
	}
	return record;
}

std::string TitleRecords::DiscName() const
{
	const size_t semicolon = fDisc.find(';');
	return semicolon == std::string::npos ? fDisc : fDisc.substr(semicolon + 1);
}

const TitleRecords::Record* TitleRecords::Group(int32 group) const
{
	if (group < 1 || group > static_cast<int32>(fGroups.size()))
		return nullptr;
	return &fGroups[static_cast<size_t>(group - 1)];
}

TitleRecords::Record* TitleRecords::Group(int32 group)
{
	return const_cast<Record*>(static_cast<const TitleRecords*>(this)->Group(group));
}

TitleRecords::Kind TitleRecords::KindOf(int32 group) const
{
	const Record* record = Group(group);
	return record != nullptr ? record->kind : kOther;
}

int32 TitleRecords::First(int32 group) const
{
	const Record* record = Group(group);
	return record != nullptr ? record->first : 0;
}

int32 TitleRecords::Last(int32 group) const
{
	const Record* record = Group(group);
	return record != nullptr ? record->last : 0;
}

std::string TitleRecords::Name(int32 group) const
{
	const Record* record = Group(group);
	return record != nullptr ? record->name : std::string();
}

void TitleRecords::SetDiscName(const std::string& name)
{
	fDisc = "0;" + name;
	fHoldsDisc = true;
	fDiscChanged = true;
}

bool TitleRecords::AddGroup(int32 first, int32 last, const std::string& name)
{
	for (const Record& record : fGroups)
		if (IsTracks(record.kind) && record.first <= last && first <= record.last)
			return false;
	fGroups.push_back({"", "", kTracks, first, last, name, true});
	return true;
}

bool TitleRecords::RenameGroup(int32 group, const std::string& name)
{
	Record* record = Group(group);
	if (record == nullptr || (record->kind != kTracks && record->kind != kNoTracks))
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
	fGroups.erase(fGroups.begin() + (record - fGroups.data()));
	return true;
}

// Every track number from on moves by by.
void TitleRecords::Shift(Record& record, int32 from, int32 by)
{
	if (!IsTracks(record.kind))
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

std::vector<std::string> TitleRecords::DropEmptied()
{
	std::vector<std::string> dropped;
	for (const Record& r : fGroups)
		if (IsTracks(r.kind) && r.last < r.first)
			dropped.push_back(r.name);
	fGroups.erase(
	    std::remove_if(fGroups.begin(), fGroups.end(),
	                   [](const Record& r) { return IsTracks(r.kind) && r.last < r.first; }),
	    fGroups.end());
	return dropped;
}

std::vector<std::string> TitleRecords::TrackDeleted(int32 number)
{
	for (Record& record : fGroups)
		if (IsTracks(record.kind) && record.first <= number && number <= record.last) {
			record.last--;
			record.changed = true;
		}
	for (Record& record : fGroups)
		if (IsTracks(record.kind) && record.first > number)
			Shift(record, number, -1);
	return DropEmptied();
}

void TitleRecords::TrackMoved(int32 from, int32 to)
{
	if (from == to)
		return;
	Record* home = nullptr;
	for (Record& record : fGroups)
		if (IsTracks(record.kind) && record.first <= from && from <= record.last && home == nullptr)
			home = &record;

	// Take the track out: its group shrinks, the later ones close up.
	if (home != nullptr) {
		home->last--;
		home->changed = true;
	}
	for (Record& record : fGroups)
		if (&record != home && IsTracks(record.kind) && record.first > from)
			Shift(record, from, -1);

	// Where it lands: beside its own group's tracks, or inside another's.
	const bool homeLeft = home != nullptr && home->last >= home->first;
	Record* joins = nullptr;
	if (homeLeft && home->first <= to && to <= home->last + 1)
		joins = home;
	for (Record& record : fGroups)
		if (joins == nullptr && IsTracks(record.kind) && record.last >= record.first &&
		    record.first < to && to <= record.last)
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
	DropEmptied();
}

int32 TitleRecords::Overlap() const
{
	int32 shared = 0;
	for (size_t i = 0; i < fGroups.size(); i++)
		for (size_t j = i + 1; j < fGroups.size(); j++) {
			const Record& a = fGroups[i];
			const Record& b = fGroups[j];
			if (IsTracks(a.kind) && IsTracks(b.kind))
				shared += std::max(0, std::min(a.last, b.last) - std::max(a.first, b.first) + 1);
		}
	return shared;
}

std::string TitleRecords::Text() const
{
	// Each record is followed by the "/" read after it when one came, else
	// by "//"; the title ends in "//".
	std::string text;
	const auto close = [&text](const std::string& after, bool last) {
		text += after.empty() || last ? "//" : after;
	};
	if (fHoldsDisc) {
		text += fDisc;
		close(fDiscAfter, fGroups.empty());
	}
	for (size_t i = 0; i < fGroups.size(); i++) {
		const Record& record = fGroups[i];
		if (!record.changed) {
			text += record.text;
		} else if (record.kind == kNoTracks) {
			text += ";" + record.name;
		} else {
			text += std::to_string(record.first);
			if (record.last != record.first)
				text += "-" + std::to_string(record.last);
			text += ";" + record.name;
		}
		close(record.after, i + 1 == fGroups.size());
	}
	return text;
}
