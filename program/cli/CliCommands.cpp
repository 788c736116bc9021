#include "CliCommands.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "CliStatus.h"
#include "CliUpload.h"

namespace
{

// A whole number from 1, or 0.
int32 Number(const std::string& text)
{
	if (text.empty() || text.size() > 5 || text[0] == '0')
		return 0;
	for (char c : text)
		if (c < '0' || c > '9')
			return 0;
	return atoi(text.c_str());
}

std::string TimeText(const netmd_track& time)
{
	char text[32];
	snprintf(text, sizeof(text), "%i:%02i.%02i", time.minute, time.second, time.frame);
	return text;
}

// A JSON string of a title: ASCII as it is, half-width katakana (JIS X
// 0201) as their Unicode forms, other bytes as the Latin-1 character.
std::string Json(const std::string& text)
{
	std::string json = "\"";
	for (unsigned char c : text) {
		char escape[8];
		if (c == '"' || c == '\\') {
			json += '\\';
			json += static_cast<char>(c);
		} else if (c >= 0x20 && c < 0x7F) {
			json += static_cast<char>(c);
		} else {
			const unsigned code = c >= 0xA1 && c <= 0xDF ? 0xFF61 + (c - 0xA1) : c;
			snprintf(escape, sizeof(escape), "\\u%04x", code);
			json += escape;
		}
	}
	return json + "\"";
}

std::string Encoding(const track_format& format)
{
	std::string text = DiscInfo::EncodingName(format.encoding);
	return format.channels == 1 ? text + " mono" : text;
}

const char* StateName(int32 state)
{
	switch (state) {
	case PLAY_STATE_STOPPED:
		return "stopped";
	case PLAY_STATE_PLAYING:
		return "playing";
	case PLAY_STATE_PAUSED:
		return "paused";
	case PLAY_STATE_FAST_FORWARD:
		return "fast forward";
	case PLAY_STATE_REWIND:
		return "rewind";
	case PLAY_STATE_NO_DISC:
		return "no disc";
	default:
		return "busy";
	}
}

struct Row {
	int32 number;
	int32 group; // 0: none
	std::string title;
	netmd_track length;
	track_format format;
};

} // namespace

CliCommands::CliCommands(CliConsole& console, CliRecorder& recorder)
    : fConsole(console), fRecorder(recorder)
{
}

bool CliCommands::Knows(const std::string& command, const std::vector<std::string>& args)
{
	const size_t n = args.size();
	if (command == "list")
		return n == 0 || (n == 1 && args[0] == "--json");
	if (command == "status" || command == "play" || command == "pause" || command == "stop" ||
	    command == "next" || command == "previous" || command == "capacity")
		return n == 0;
	if (command == "goto" || command == "rename-disc" || command == "delete")
		return n == 1;
	if (command == "rename" || command == "move")
		return n == 2;
	if (command == "erase")
		return n == 1 && args[0] == "--yes";
	if (command == "upload")
		return CliUpload::Knows(args);
	if (command == "group")
		return (n == 4 && args[0] == "new") || (n == 3 && args[0] == "rename") ||
		       (n == 2 && args[0] == "remove");
	return false;
}

int CliCommands::Run(const std::string& command, const std::vector<std::string>& args)
{
	if (!Knows(command, args))
		return Usage("bad command or arguments; see korvane-cli --help");
	if (command == "list")
		return List(!args.empty());
	if (command == "status")
		return Status();
	if (command == "play" || command == "pause" || command == "stop")
		return Transport(command);
	if (command == "next" || command == "previous")
		return Step(command == "next");
	if (command == "goto")
		return GoTo(args[0]);
	if (command == "capacity")
		return Capacity();
	if (command == "rename-disc")
		return RenameDisc(args[0]);
	if (command == "rename")
		return RenameTrack(args[0], args[1]);
	if (command == "delete")
		return Delete(args[0]);
	if (command == "move")
		return Move(args[0], args[1]);
	if (command == "group")
		return Group(args);
	if (command == "upload")
		return CliUpload(fConsole, fRecorder).Run(args);
	return Erase();
}

int CliCommands::Usage(const char* why)
{
	fprintf(fConsole.Err(), "korvane-cli: %s\n", why);
	return kCliUsage;
}

int CliCommands::TrackNumber(const std::string& text, int32 count, int32* number)
{
	*number = Number(text);
	if (*number == 0)
		return Usage("a track number counts from 1");
	if (*number > count)
		return fRecorder.Refuse(("no track " + text + " on the disc").c_str());
	return kCliDone;
}

int CliCommands::CheckName(const std::string& name)
{
	if (MiniDisc::FitsRecord(name.c_str()))
		return kCliDone;
	return fRecorder.Refuse("a name cannot hold \"/\"");
}

int CliCommands::Writable()
{
	const int32 state = fRecorder.Info().IsWriteProtected();
	// A recorder that cannot tell refuses the write itself if it must.
	if (state == 0 || (state < 0 && fRecorder.Info().NotSupported()))
		return kCliDone;
	if (state == 1)
		return fRecorder.Refuse("the disc is write-protected");
	return fRecorder.Failure("tell whether the disc is write-protected");
}

int CliCommands::WritableTrack(const std::string& text, int32* count, int32* number)
{
	int status = fRecorder.DiscTracks(count);
	if (status == kCliDone)
		status = TrackNumber(text, *count, number);
	return status == kCliDone ? Writable() : status;
}

int CliCommands::List(bool json)
{
	int32 count = 0;
	const int status = fRecorder.DiscTracks(&count);
	if (status != kCliDone)
		return status;

	MiniDisc& disc = fRecorder.Disc();
	std::vector<Row> rows;
	for (int32 i = 0; i < count; i++) {
		Row row = {i + 1, 0, "", {0, 0, 0}, {0, 0, false, false}};
		std::unique_ptr<::Track> track(disc.GetTrackAt(i));
		char* title = track->GetTitle();
		row.length = track->GetTrackTime();
		if (title == nullptr || fRecorder.Info().GetTrackFormat(i, &row.format) < 0) {
			free(title);
			return fRecorder.Failure("list the tracks");
		}
		row.title = title;
		free(title);
		for (int32 g = disc.CountGroups() - 1; g >= 1; g--)
			if (disc.GroupAt(g)->first >= 1 && disc.GroupAt(g)->first <= row.number &&
			    row.number <= disc.GroupAt(g)->last)
				row.group = g;
		rows.push_back(row);
	}

	FILE* out = fConsole.Out();
	if (!json) {
		size_t width = 1;
		for (const Row& row : rows)
			if (row.group != 0)
				width = std::max(width, strlen(disc.GroupAt(row.group)->name));
		fprintf(out, "Disc: %s\n", disc.GetDiscName());
		for (const Row& row : rows)
			fprintf(out, "%3i  %8s  %-8s  %-*s  %s\n", row.number, TimeText(row.length).c_str(),
			        Encoding(row.format).c_str(), static_cast<int>(width),
			        row.group != 0 ? disc.GroupAt(row.group)->name : "-", row.title.c_str());
		return kCliDone;
	}

	fprintf(out, "{\"disc\": %s, \"groups\": [", Json(disc.GetDiscName()).c_str());
	for (int32 g = 1; g < disc.CountGroups(); g++)
		fprintf(out, "%s{\"number\": %i, \"name\": %s, \"first\": %i, \"last\": %i}",
		        g > 1 ? ", " : "", g, Json(disc.GroupAt(g)->name).c_str(), disc.GroupAt(g)->first,
		        disc.GroupAt(g)->last);
	fprintf(out, "], \"tracks\": [");
	for (const Row& row : rows) {
		const std::string group = row.group != 0 ? std::to_string(row.group) : "null";
		fprintf(out,
		        "%s{\"number\": %i, \"group\": %s, \"title\": %s, \"length\": \"%s\", "
		        "\"encoding\": \"%s\", \"channels\": %i, \"protected\": %s}",
		        row.number > 1 ? ", " : "", row.number, group.c_str(), Json(row.title).c_str(),
		        TimeText(row.length).c_str(), DiscInfo::EncodingName(row.format.encoding),
		        row.format.channels,
		        !row.format.protectionKnown ? "null"
		                                    : (row.format.protectedTrack ? "true" : "false"));
	}
	fprintf(out, "]}\n");
	return kCliDone;
}

int CliCommands::Status()
{
	const int32 state = fRecorder.Info().GetPlayState();
	const bool stateKnown = state >= 0;
	if (!stateKnown && !fRecorder.Info().NotSupported())
		return fRecorder.Failure("tell its state");
	FILE* out = fConsole.Out();
	fprintf(out, "State: %s\n", stateKnown ? StateName(state) : "?");
	if (state == PLAY_STATE_NO_DISC)
		return kCliDone;
	const int32 track = fRecorder.Device().GetCurrentTrack();
	const netmd_track position = fRecorder.Device().GetPlaybackPosition();
	int32 count = 0;
	const int status = fRecorder.DiscTracks(&count);
	if (status != kCliDone)
		return status;
	if (track < 0)
		return fRecorder.Failure("tell the current track");
	fprintf(out, "Track: %i of %i\n", track + 1, count);
	fprintf(out, "Position: %s\n", TimeText(position).c_str());
	fprintf(out, "Disc: %s\n", fRecorder.Disc().GetDiscName());
	return kCliDone;
}

int CliCommands::Transport(const std::string& command)
{
	const int status = fRecorder.RequireDisc();
	if (status != kCliDone)
		return status;
	NetMD& device = fRecorder.Device();
	const int32 result =
	    command == "play" ? device.Play() : (command == "pause" ? device.Pause() : device.Stop());
	return result == 0 ? kCliDone : fRecorder.Failure(command.c_str());
}

int CliCommands::Step(bool forward)
{
	int32 count = 0;
	const int status = fRecorder.DiscTracks(&count);
	if (status != kCliDone)
		return status;
	const int32 current = fRecorder.Device().GetCurrentTrack();
	if (current < 0)
		return fRecorder.Failure("tell the current track");
	if (forward && current + 1 >= count)
		return fRecorder.Refuse("no track after the last");
	// MoveTo counts from 1: the next is current + 2; the previous, or the
	// first itself again.
	const int32 number = forward ? current + 2 : std::max(current, 1);
	return fRecorder.Device().MoveTo(number) == 0 ? kCliDone : fRecorder.Failure("change track");
}

int CliCommands::GoTo(const std::string& text)
{
	int32 count = 0;
	int32 number = 0;
	int status = fRecorder.DiscTracks(&count);
	if (status == kCliDone)
		status = TrackNumber(text, count, &number);
	if (status != kCliDone)
		return status;
	return fRecorder.Device().MoveTo(number) == 0 ? kCliDone : fRecorder.Failure("go to the track");
}

int CliCommands::Capacity()
{
	const int status = fRecorder.RequireDisc();
	if (status != kCliDone)
		return status;
	disc_capacity capacity;
	if (fRecorder.Info().GetCapacity(&capacity) < 0)
		return fRecorder.Info().NotSupported()
		           ? fRecorder.Refuse("this recorder does not report its capacity")
		           : fRecorder.Failure("tell the capacity");
	FILE* out = fConsole.Out();
	fprintf(out, "Recorded:  %s\n", TimeText(capacity.recorded).c_str());
	fprintf(out, "Total:     %s\n", TimeText(capacity.total).c_str());
	fprintf(out, "Available: %s\n", TimeText(capacity.available).c_str());
	return kCliDone;
}

int CliCommands::RenameDisc(const std::string& name)
{
	int status = CheckName(name);
	if (status == kCliDone)
		status = fRecorder.RequireDisc();
	if (status != kCliDone)
		return status;
	return fRecorder.Editor().SetDiscTitle(name.c_str()) == 0
	           ? kCliDone
	           : fRecorder.Failure("rename the disc");
}

int CliCommands::RenameTrack(const std::string& text, const std::string& name)
{
	int32 count = 0;
	int32 number = 0;
	const int status = WritableTrack(text, &count, &number);
	if (status != kCliDone)
		return status;
	// A track's title needs no read of the disc's.
	std::unique_ptr<::Track> track(new ::Track(number - 1, fRecorder.Device().GetChannel()));
	if (track->SetTitle(name.c_str()) < 0)
		return fRecorder.Failure("rename the track");
	// The write has no answer of its own: the title read back tells.
	char* stored = track->GetTitle();
	const bool took = stored != nullptr && (name.empty() || name == stored);
	free(stored);
	return took ? kCliDone : fRecorder.Failure("rename the track");
}

int CliCommands::Delete(const std::string& text)
{
	int32 count = 0;
	int32 number = 0;
	const int status = WritableTrack(text, &count, &number);
	if (status != kCliDone)
		return status;
	if (fRecorder.Disc().DeleteTrack(number - 1) < 0 || fRecorder.Info().CountTracks() != count - 1)
		return fRecorder.Failure("delete the track");
	return kCliDone;
}

int CliCommands::Move(const std::string& fromText, const std::string& toText)
{
	int32 count = 0;
	int32 from = 0;
	int32 to = 0;
	int status = fRecorder.DiscTracks(&count);
	if (status == kCliDone)
		status = TrackNumber(fromText, count, &from);
	if (status == kCliDone)
		status = TrackNumber(toText, count, &to);
	if (status != kCliDone)
		return status;
	return fRecorder.Editor().MoveTrack(from - 1, to - 1) == 0
	           ? kCliDone
	           : fRecorder.Failure("move the track");
}

int CliCommands::Group(const std::vector<std::string>& args)
{
	const std::string& name = args.back();
	int status = args[0] == "remove" ? kCliDone : CheckName(name);
	if (status == kCliDone)
		status = fRecorder.RequireDisc();
	if (status != kCliDone)
		return status;
	DiscEditor& editor = fRecorder.Editor();
	if (args[0] == "new") {
		const int32 first = Number(args[1]);
		const int32 last = Number(args[2]);
		if (first == 0 || last == 0)
			return Usage("a track number counts from 1");
		if (last < first)
			return Usage("the first track of a group comes before its last");
		return editor.AddGroup(first, last, name.c_str()) == 0
		           ? kCliDone
		           : fRecorder.Failure("make the group");
	}
	const int32 group = Number(args[1]);
	if (group == 0)
		return Usage("a group number counts from 1");
	if (group >= fRecorder.Disc().CountGroups())
		return fRecorder.Refuse(("no group " + args[1] + " on the disc").c_str());
	const int32 result =
	    args[0] == "rename" ? editor.RenameGroup(group, name.c_str()) : editor.RemoveGroup(group);
	return result == 0 ? kCliDone : fRecorder.Failure("change the group");
}

int CliCommands::Erase()
{
	int status = fRecorder.RequireDisc();
	if (status == kCliDone)
		status = Writable();
	if (status != kCliDone)
		return status;
	return fRecorder.Editor().EraseDisc() == 0 ? kCliDone : fRecorder.Failure("erase the disc");
}
