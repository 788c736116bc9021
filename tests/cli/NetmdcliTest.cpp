// netmdcli of Debian's minidisc-utils, an independent NetMD client, run
// against the emulated recorder: its listing with groups, status, capacity,
// rename, move and delete, sending a track, and the disc each leaves. Its
// bus scan finds the emulated device by itself.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <filesystem>

#include "Disc.h"
#include "RunEmulator.h"
#include "TestProfile.h"

namespace
{

const std::string kDemo = std::string(KORVANE_DISC_DIR) + "/demo.disc";

// What netmdcli prints before every command's own lines.
const std::string kHeader = "Net MD Walkman\n"
                            "Raw title: 0;Summer Mix '02//1-6;Side A//7-11;Side B//12-14;Bonus// \n"
                            "Disc Title: Summer Mix '02\n"
                            "\n";

// A file of this test process in the temporary folder.
std::string TempPath(const std::string& suffix)
{
	return std::filesystem::temp_directory_path().string() + "/netmdcli-" +
	       std::to_string(getpid()) + suffix;
}

// Why netmdcli (libnetmd of minidisc-utils 0.9.16) cannot talk to the
// recorder of a profile, or nullptr. These are netmdcli's own limits, so its
// tests run against the other recorders only.
const char* NetmdcliCannotTalkTo(const std::string& profile)
{
	const struct {
		const char* profile;
		const char* why;
	} limits[] = {
	    {"deck", "netmdcli reads the interim reply as the answer"},
	    {"slow", "netmdcli sleeps a second at every empty poll: a listing takes minutes"},
	    {"queued", "netmdcli reads a long refusal as a title: its listing never ends"},
	    {"chunked", "netmdcli reads the disc title from one reply"},
	    {"minimal", "netmdcli's listing asks what this recorder does not implement"},
	};
	for (const auto& limit : limits)
		if (profile == limit.profile)
			return limit.why;
	return nullptr;
}

struct Netmdcli {
	Outcome outcome;
	emu::EmuDisc before;
	emu::EmuDisc after;
	std::string result; // the disc file the emulator wrote
};

// options: the emulator's, before the command.
Netmdcli RunNetmdcli(const std::vector<std::string>& args,
                     const std::vector<std::string>& options = {})
{
	const std::string result = TempPath(".disc");
	// netmdcli is built without the sanitizers: in a sanitizer build the
	// emulator hands it the sanitizer's runtime, whose leak check would judge
	// netmdcli's own leaks.
	std::vector<std::string> all = {"--disc", kDemo, "--result", result};
	all.insert(all.end(), options.begin(), options.end());
	all.insert(all.end(), {"--", "env", "ASAN_OPTIONS=detect_leaks=0", KORVANE_NETMDCLI});
	all.insert(all.end(), args.begin(), args.end());
	Netmdcli run;
	run.result = result;
	run.outcome = RunEmulator(KORVANE_EMULATOR_CLI, all);
	std::string error;
	EXPECT_TRUE(emu::LoadDiscFile(kDemo, run.before, &error)) << error;
	EXPECT_TRUE(emu::LoadDiscFile(result, run.after, &error)) << error;
	return run;
}

TEST(Netmdcli, ListsTheDiscWithItsGroups)
{
	if (const char* why = NetmdcliCannotTalkTo(ktest::TestProfile()))
		GTEST_SKIP() << why;
	Netmdcli run = RunNetmdcli({});
	EXPECT_EQ(run.outcome.status, 0);
	EXPECT_EQ(run.outcome.out,
	          "Net MD Walkman\n"
	          "Raw title: 0;Summer Mix '02//1-6;Side A//7-11;Side B//12-14;Bonus// \n"
	          "Disc Title: Summer Mix '02\n"
	          "\n"
	          "Group: Side A\n"
	          "  Track  0: UnPROT Stereo - 03:42:10 - Morning Light\n"
	          "  Track  1: UnPROT Stereo - 04:05:00 - Paper Boats\n"
	          "  Track  2: UnPROT Stereo - 03:18:44 - Coastline\n"
	          "  Track  3: UnPROT    LP2 - 05:01:72 - Slow Tide\n"
	          "  Track  4: UnPROT Stereo - 02:57:03 - \n"
	          "  Track  5: UnPROT    LP2 - 04:30:15 - Harbour Lights\n"
	          "Group: Side B\n"
	          "  Track  6: UnPROT Stereo - 03:33:33 - Northbound\n"
	          "  Track  7: UnPROT    LP2 - 06:12:08 - Night Drive\n"
	          "  Track  8: UnPROT Stereo - 04:44:60 - Glass Houses\n"
	          "  Track  9: UnPROT    LP4 - 03:09:21 - Radio Edit\n"
	          "  Track 10: UnPROT    LP2 - 12:47:50 - The Long Way Home (Live)\n"
	          "Group: Bonus\n"
	          "  Track 11: UnPROT    LP4 - 02:21:00 - Interlude\n"
	          "  Track 12: TrPROT Stereo - 04:18:80 - Afterglow\n"
	          "  Track 13: UnPROT    LP4 - 03:55:12 - Demo Tape\n"
	          "\n"
	          "--Empty Groups--\n"
	          "\n"
	          "\n");
	EXPECT_EQ(run.outcome.err, "");
	EXPECT_EQ(emu::FormatDisc(run.after), emu::FormatDisc(run.before));
}

TEST(Netmdcli, StatusAndCapacity)
{
	if (const char* why = NetmdcliCannotTalkTo(ktest::TestProfile()))
		GTEST_SKIP() << why;
	Netmdcli status = RunNetmdcli({"status"});
	EXPECT_EQ(status.outcome.status, 0);
	EXPECT_EQ(status.outcome.out, kHeader + "Current track: Morning Light \n"
	                                        "Current playback position: 00:00:00.00\n");
	Netmdcli capacity = RunNetmdcli({"capacity"});
	EXPECT_EQ(capacity.outcome.status, 0);
	EXPECT_EQ(capacity.outcome.out, kHeader + "Recorded:  01:04:36.63\n"
	                                          "Total:     01:20:00.00\n"
	                                          "Available: 00:36:43.12\n");
	EXPECT_EQ(capacity.outcome.err, "");
}

TEST(Netmdcli, RenameMoveAndDeleteLeaveWhatTheyAskedFor)
{
	if (const char* why = NetmdcliCannotTalkTo(ktest::TestProfile()))
		GTEST_SKIP() << why;
	std::vector<std::string> titles = emu::TrackTitles(RunNetmdcli({}).before);

	Netmdcli rename = RunNetmdcli({"rename", "0", "Hello"});
	EXPECT_EQ(rename.outcome.status, 0);
	std::vector<std::string> renamed = titles;
	renamed[0] = "Hello";
	EXPECT_EQ(emu::TrackTitles(rename.after), renamed);

	Netmdcli move = RunNetmdcli({"move", "0", "2"});
	EXPECT_EQ(move.outcome.status, 0);
	std::vector<std::string> moved = titles;
	moved.erase(moved.begin());
	moved.insert(moved.begin() + 2, titles[0]);
	EXPECT_EQ(emu::TrackTitles(move.after), moved);

	Netmdcli erase = RunNetmdcli({"delete", "0"});
	EXPECT_EQ(erase.outcome.status, 0);
	std::vector<std::string> deleted(titles.begin() + 1, titles.end());
	EXPECT_EQ(emu::TrackTitles(erase.after), deleted);

	// netmdcli leaves the disc title alone on all three; the recorder does
	// too.
	for (const Netmdcli* run : {&rename, &move, &erase}) {
		EXPECT_EQ(run->after.rawTitle, run->before.rawTitle);
		EXPECT_EQ(run->outcome.err, "");
	}
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put32(std::vector<uint8_t>& bytes, uint32_t value)
{
	for (int i = 0; i < 4; ++i)
		bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// An ATRAC3 LP2 WAV of 40 frames of 192 bytes, with the 60-byte header that
// netmdcli skips; the frames are a pattern, not music.
std::vector<uint8_t> AtracWav(const std::string& path)
{
	std::vector<uint8_t> frames(40 * 192);
	for (size_t i = 0; i < frames.size(); ++i)
		frames[i] = static_cast<uint8_t>(i * 7 + i / 251);
	std::vector<uint8_t> wav = {'R', 'I', 'F', 'F'};
	Put32(wav, static_cast<uint32_t>(frames.size() + 52));
	wav.insert(wav.end(), {'W',  'A',  'V', 'E', 'f',  'm',  't', ' ', 32,   0,    0,   0,
	                       0x70, 0x02, 2,   0,   0x44, 0xAC, 0,   0,   0x99, 0x40, 0,   0,
	                       0x80, 0x01, 0,   0,   14,   0,    1,   0,   0xC0, 0,    0,   0,
	                       0,    0,    0,   0,   1,    0,    0,   0,   'd',  'a',  't', 'a'});
	Put32(wav, static_cast<uint32_t>(frames.size()));
	wav.insert(wav.end(), frames.begin(), frames.end());
	std::ofstream(path, std::ios::binary)
	    .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
	return frames;
}

struct Sent {
	Netmdcli run;
	std::string audioFile; // where the emulator writes the new 15th track's audio
};

Sent SendTrack(const std::string& wav, const std::vector<std::string>& options)
{
	Sent sent;
	sent.audioFile = TempPath(".disc.15.atrac");
	std::filesystem::remove(sent.audioFile);
	sent.run = RunNetmdcli({"send", wav}, options);
	return sent;
}

std::string Lines(const std::vector<const char*>& lines)
{
	std::string text;
	for (const char* line : lines)
		text += std::string(line) + "\n";
	return text;
}

// netmdcli 0.9.16 sends LP2 only, and titles the new track "test".
TEST(Netmdcli, SendsAnAtracTrackThatArrivesByteForByte)
{
	const std::string wav = TempPath(".wav");
	const std::vector<uint8_t> frames = AtracWav(wav);
	// The previous host left the session open: netmdcli leaves it first.
	for (const std::vector<std::string>& options :
	     {std::vector<std::string>{}, std::vector<std::string>{"--session-open"}}) {
		SCOPED_TRACE(options.empty() ? "plain" : options[0]);
		Sent sent = SendTrack(wav, options);
		EXPECT_EQ(sent.run.outcome.status, 0);
		// One line a step: leave, protection, enter, EKB, nonces, setup,
		// packets, send, commit, forget, leave.
		EXPECT_EQ(sent.run.outcome.out, kHeader + Lines(std::vector<const char*>(11, "No error")));
		EXPECT_EQ(sent.run.outcome.err, "");
		ASSERT_EQ(sent.run.after.tracks.size(), 15u);
		const emu::EmuTrack& track = sent.run.after.tracks.back();
		EXPECT_EQ(track.title, "test");
		EXPECT_EQ(track.encoding, emu::kEncodingLP2);
		// 40 frames of 512 samples: 0.46 s, 40 frames.
		EXPECT_EQ(track.minutes * 60 + track.seconds, 0);
		EXPECT_EQ(track.frames, 40);
		EXPECT_EQ(ReadFile(sent.audioFile), frames);
	}
}

// The same file sent by korvane-cli reaches the recorder as the same audio.
TEST(Netmdcli, KorvaneCliSendsTheSameFileAsTheSameAudio)
{
	if (const char* why = NetmdcliCannotTalkTo(ktest::TestProfile()))
		GTEST_SKIP() << why;
	const std::string wav = TempPath(".wav");
	const std::vector<uint8_t> frames = AtracWav(wav);
	Sent byNetmdcli = SendTrack(wav, {});
	ASSERT_EQ(byNetmdcli.run.outcome.status, 0);
	const std::vector<uint8_t> netmdcliAudio = ReadFile(byNetmdcli.audioFile);
	ASSERT_EQ(netmdcliAudio, frames);

	const std::string result = TempPath(".cli.disc");
	std::filesystem::remove(result + ".15.atrac");
	const Outcome cli =
	    RunEmulator(KORVANE_EMULATOR_CLI, {"--disc", kDemo, "--result", result, "--", KORVANE_CLI,
	                                       "upload", "--format", "lp2", "--title", "test", wav});
	EXPECT_EQ(cli.status, 0) << cli.err;
	EXPECT_EQ(ReadFile(result + ".15.atrac"), netmdcliAudio);
	emu::EmuDisc after;
	std::string error;
	ASSERT_TRUE(emu::LoadDiscFile(result, after, &error)) << error;
	EXPECT_EQ(emu::FormatDisc(after), emu::FormatDisc(byNetmdcli.run.after));
}

std::string Untitled(emu::EmuDisc disc)
{
	for (emu::EmuTrack& track : disc.tracks)
		track.title.clear();
	return emu::FormatDisc(disc);
}

TEST(Netmdcli, SendRefusedLeavesTheTracksAsTheyWere)
{
	const std::string wav = TempPath(".wav");
	AtracWav(wav);
	const struct {
		std::vector<std::string> options;
		std::string out;
	} cases[] = {
	    // The EKB refused, so are the nonces, the setup and the track.
	    {{"--refuse-ekb"},
	     Lines({"No error", "No error", "No error", "Unknown Error", "Unknown Error",
	            "Unknown Error", "No error", "Unknown Error", "Unknown Error", "No error",
	            "No error"})},
	    {{"--disc-full"},
	     Lines({"No error", "No error", "No error", "No error", "No error", "No error", "No error",
	            "Unknown Error", "Unknown Error", "No error", "No error"})},
	    // The device goes during the packets: netmdcli's output there is its
	    // own; only the disc is judged.
	    {{"--unplug-during-upload", "1000"}, ""},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.options[0]);
		Sent sent = SendTrack(wav, c.options);
		EXPECT_EQ(sent.run.outcome.status, 0);
		if (!c.out.empty()) {
			EXPECT_EQ(sent.run.outcome.out, kHeader + c.out);
		}
		// netmdcli titles a track after a refused send all the same; the
		// tracks themselves stay.
		EXPECT_EQ(Untitled(sent.run.after), Untitled(sent.run.before));
		EXPECT_FALSE(std::filesystem::exists(sent.audioFile));
	}
}

} // namespace
