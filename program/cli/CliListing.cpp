#include "CliListing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "CliStatus.h"
#include "CliText.h"

namespace
{

std::string Encoding(const track_format& format)
{
	std::string text = DiscInfo::EncodingName(format.encoding);
	return format.channels == 1 ? text + " mono" : text;
}

// The library reads an untitled disc or track as kUntitled.
std::string JsonTitle(const std::string& title)
{
	return title == kUntitled ? "null" : CliText::Json(title);
}

// A title or name as the listing shows it.
std::string Shown(const std::string& raw)
{
	return CliText::Shown(CliText::FromDisc(raw));
}

} // namespace

CliListing::CliListing(CliConsole& console, CliRecorder& recorder)
    : fConsole(console), fRecorder(recorder)
{
}

int CliListing::Print(bool json)
{
	int32 count = 0;
	int status = fRecorder.DiscTracks(&count);
	if (status == kCliDone)
		status = ReadRows(count);
	if (status != kCliDone)
		return status;
	if (json)
		PrintJson();
	else
		PrintLines();
	return kCliDone;
}

int CliListing::ReadRows(int32 count)
{
	for (int32 i = 0; i < count; i++) {
		Row row = {i + 1, GroupOf(i + 1), "", {0, 0, 0}, {0, 0, false, false}};
		std::unique_ptr<::Track> track(fRecorder.Disc().GetTrackAt(i));
		char* title = track->GetTitle();
		row.length = track->GetTrackTime();
		if (title == nullptr || fRecorder.Info().GetTrackFormat(i, &row.format) < 0) {
			free(title);
			return fRecorder.Failure("list the tracks");
		}
		row.title = title;
		free(title);
		fRows.push_back(row);
	}
	return kCliDone;
}

// The first group holding the track, 0 for none.
int32 CliListing::GroupOf(int32 number) const
{
	const MiniDisc& disc = fRecorder.Disc();
	for (int32 g = 1; g < disc.CountGroups(); g++)
		if (disc.GroupAt(g)->first >= 1 && disc.GroupAt(g)->first <= number &&
		    number <= disc.GroupAt(g)->last)
			return g;
	return 0;
}

void CliListing::PrintLines() const
{
	const MiniDisc& disc = fRecorder.Disc();
	std::vector<std::string> groups = {"-"};
	for (int32 g = 1; g < disc.CountGroups(); g++)
		groups.push_back(Shown(disc.GroupAt(g)->name));
	size_t width = 1;
	for (const Row& row : fRows)
		width = std::max(width, CliText::Width(groups[static_cast<size_t>(row.group)]));

	FILE* out = fConsole.Out();
	fprintf(out, "Disc: %s\n", Shown(disc.GetDiscName()).c_str());
	for (const Row& row : fRows) {
		const std::string& group = groups[static_cast<size_t>(row.group)];
		const std::string pad(width - CliText::Width(group), ' ');
		fprintf(out, "%3i  %8s  %-8s  %s%s  %s\n", row.number, CliText::Time(row.length).c_str(),
		        Encoding(row.format).c_str(), group.c_str(), pad.c_str(),
		        Shown(CliText::WithoutMark(row.title)).c_str());
	}
}

void CliListing::PrintJson() const
{
	const MiniDisc& disc = fRecorder.Disc();
	FILE* out = fConsole.Out();
	const std::string discName = disc.GetDiscName();
	fprintf(out, "{\"disc\": %s, \"groups\": [",
	        discName == kUntitled ? "null" : CliText::Json(CliText::FromDisc(discName)).c_str());
	for (int32 g = 1; g < disc.CountGroups(); g++)
		fprintf(out, "%s{\"number\": %i, \"name\": %s, \"first\": %i, \"last\": %i}",
		        g > 1 ? ", " : "", g,
		        CliText::Json(CliText::FromDisc(disc.GroupAt(g)->name)).c_str(),
		        disc.GroupAt(g)->first, disc.GroupAt(g)->last);
	fprintf(out, "], \"tracks\": [");
	for (const Row& row : fRows) {
		const std::string group = row.group != 0 ? std::to_string(row.group) : "null";
		const std::string title =
		    row.title == kUntitled
		        ? "null"
		        : CliText::Json(CliText::FromDisc(CliText::WithoutMark(row.title)));
		fprintf(out,
		        "%s{\"number\": %i, \"group\": %s, \"title\": %s, \"raw_title\": %s, "
		        "\"length\": \"%s\", \"encoding\": \"%s\", \"channels\": %i, \"protected\": %s}",
		        row.number > 1 ? ", " : "", row.number, group.c_str(), title.c_str(),
		        JsonTitle(row.title).c_str(), CliText::Time(row.length).c_str(),
		        DiscInfo::EncodingName(row.format.encoding), row.format.channels,
		        !row.format.protectionKnown ? "null"
		                                    : (row.format.protectedTrack ? "true" : "false"));
	}
	fprintf(out, "]}\n");
}
