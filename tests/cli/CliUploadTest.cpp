// korvane-cli upload against the emulated recorder: the audio the recorder
// received equals the file's samples, the title comes from the tags, the
// progress is told as lines or JSON, a track that does not fit is refused
// before anything is sent, and Ctrl+C cancels at the first packet.
#include <gtest/gtest.h>
#include <string>

#include "AudioFixture.h"
#include "Disc.h"
#include "RunEmulator.h"
#include "TempDir.h"
#include "TestProfile.h"

namespace
{

const std::string kThree = std::string(KORVANE_DISC_DIR) + "/three.disc";

struct Upload {
	Outcome outcome;
	emu::EmuDisc disc;  // as the emulator left it
	std::string result; // the result file; each upload's audio lies beside it
};

// Runs the script with "cli" standing for korvane-cli on the recorder's
// node and "F" for the folder of the test's files.
Upload Cli(const ktest::TempDir& dir, const std::string& script,
           const std::vector<std::string>& options = {}, const std::string& discFile = kThree)
{
	Upload upload;
	upload.result = dir.File("result.disc");
	std::vector<std::string> args = {"--disc", discFile, "--result", upload.result};
	args.insert(args.end(), options.begin(), options.end());
	args.insert(
	    args.end(),
	    {"--", "sh", "-c",
	     "F='" + dir.Path() + "'; cli() { " KORVANE_CLI " --device @DEVICE \"$@\"; }; " + script});
	upload.outcome = RunEmulator(KORVANE_EMULATOR_CLI, args);
	std::string error;
	EXPECT_TRUE(emu::LoadDiscFile(upload.result, upload.disc, &error)) << error;
	return upload;
}

class CliUploadTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// That recorder answers the listing and the transport only.
		if (ktest::TestProfile() == "minimal")
			GTEST_SKIP() << "the minimal recorder cannot take a track";
	}
};

struct SpCase {
	const char* file;
	std::string tags;
	const char* title;
};

TEST_F(CliUploadTest, FilesGoOnAsSpWithTheirSamplesAndTagTitles)
{
	const SpCase cases[] = {
	    {"plain.wav", "", "plain"},
	    {"song.flac", "-metadata artist=Artist -metadata title=Song", "Artist - Song"},
	    {"tune.mp3", "-metadata title=Tune", "Tune"},
	};
	for (const SpCase& c : cases) {
		SCOPED_TRACE(c.file);
		ktest::TempDir dir;
		const std::string path = dir.File(c.file);
		ASSERT_TRUE(audiofixture::Tone(path, 0.5, 44100, 2, c.tags));
		const Upload upload = Cli(dir, std::string("cli upload \"$F/") + c.file + "\"");
		EXPECT_EQ(upload.outcome.status, 0);
		EXPECT_EQ(upload.outcome.out, "Sending " + path + " (1 of 1)\n0%\n100%\n" + path +
		                                  ": sent as track 4, \"" + c.title + "\"\n");
		EXPECT_EQ(upload.outcome.err, "");
		ASSERT_EQ(upload.disc.tracks.size(), 4u);
		EXPECT_EQ(upload.disc.tracks[3].title, c.title);
		EXPECT_EQ(upload.disc.tracks[3].encoding, emu::kEncodingSP);
		// What the recorder kept, unpadded, is what FFmpeg decodes of the
		// file.
		std::vector<uint8_t> received = audiofixture::RawSamples(upload.result + ".4.wav");
		const std::vector<uint8_t> sent = audiofixture::RawSamples(path);
		ASSERT_GE(received.size(), sent.size());
		received.resize(sent.size());
		EXPECT_TRUE(received == sent) << "the samples differ";
	}
}

TEST_F(CliUploadTest, AnAtrac3WavGoesOnAsLp2AsItCame)
{
	ktest::TempDir dir;
	const std::vector<uint8_t> frames = audiofixture::Pattern(384 * 30);
	ASSERT_TRUE(audiofixture::Atrac3Wav(dir.File("drive.wav"), 384, frames));
	const Upload upload =
	    Cli(dir, "cli upload --format lp2 --title 'Night Drive' --json \"$F/drive.wav\"");
	EXPECT_EQ(upload.outcome.status, 0);
	const std::string file = "\"" + dir.File("drive.wav") + "\"";
	EXPECT_EQ(upload.outcome.out,
	          "{\"event\": \"start\", \"file\": " + file +
	              ", \"number\": 1, \"count\": 1}\n"
	              "{\"event\": \"progress\", \"written\": 0, \"total\": 11544}\n"
	              "{\"event\": \"progress\", \"written\": 11544, \"total\": 11544}\n"
	              "{\"event\": \"end\", \"file\": " +
	              file +
	              ", \"outcome\": \"sent\", \"track\": 4, "
	              "\"title\": \"Night Drive\"}\n");
	EXPECT_EQ(upload.outcome.err, "");
	ASSERT_EQ(upload.disc.tracks.size(), 4u);
	EXPECT_EQ(upload.disc.tracks[3].encoding, emu::kEncodingLP2);
	EXPECT_EQ(upload.disc.tracks[3].title, "Night Drive");
	EXPECT_TRUE(audiofixture::ReadFile(upload.result + ".4.atrac") == frames);
}

struct RefusalCase {
	const char* name;
	std::string script;
	std::vector<std::string> options;
	int status;
	std::string err;
};

TEST_F(CliUploadTest, RefusalsSendNothing)
{
	ktest::TempDir dir;
	ASSERT_TRUE(audiofixture::Tone(dir.File("a.wav"), 0.5, 44100, 2));
	ASSERT_TRUE(audiofixture::Tone(dir.File("b.wav"), 0.5, 44100, 2));
	const std::string a = dir.File("a.wav");
	const RefusalCase cases[] = {
	    {"DiscFull",
	     "cli upload \"$F/a.wav\"",
	     {"--disc-full"},
	     6,
	     "korvane-cli: " + a +
	         ": does not fit: the track is longer than the disc's available "
	         "time\n"},
	    {"NoFiles",
	     "cli upload --format sp",
	     {},
	     1,
	     "korvane-cli: bad command or arguments: upload; see korvane-cli --help\n"},
	    {"UnknownFormat",
	     "cli upload --format lp3 \"$F/a.wav\"",
	     {},
	     1,
	     "korvane-cli: bad command or arguments: upload; see korvane-cli --help\n"},
	    {"OneTitleForTwoFiles",
	     "cli upload --title X \"$F/a.wav\" \"$F/b.wav\"",
	     {},
	     1,
	     "korvane-cli: bad command or arguments: upload; see korvane-cli --help\n"},
	    {"PcmAsLp2",
	     "cli upload --format lp2 \"$F/a.wav\"",
	     {},
	     1,
	     "korvane-cli: " + a + ": cannot read it: not ATRAC3 at 44.1 kHz in LP2 or LP4 frames\n"},
	    {"NoSuchFile",
	     "cli upload \"$F/none.flac\"",
	     {},
	     1,
	     "korvane-cli: " + dir.File("none.flac") + ": cannot read it: No such file or directory\n"},
	};
	for (const RefusalCase& c : cases) {
		SCOPED_TRACE(c.name);
		const Upload upload = Cli(dir, c.script, c.options);
		EXPECT_EQ(upload.outcome.status, c.status);
		EXPECT_EQ(upload.outcome.err, c.err);
		EXPECT_EQ(upload.disc.tracks.size(), 3u);
	}
}

TEST_F(CliUploadTest, CtrlCCancelsAtTheFirstPacket)
{
	ktest::TempDir dir;
	ASSERT_TRUE(audiofixture::Tone(dir.File("long.wav"), 2.0, 44100, 2));
	// The announcement is held until Ctrl+C has reached the tool, which
	// catches it once it has told its start. The tool runs in the
	// background without a function around it, so that it gets the signal.
	const Upload upload =
	    Cli(dir,
	        KORVANE_CLI " --device @DEVICE upload --json \"$F/long.wav\" "
	                    "> \"$F/out\" & pid=$!; "
	                    "until grep -q start \"$F/out\" 2>/dev/null; do sleep 0.01; done; "
	                    "kill -INT $pid; kill -USR1 $PPID; wait $pid; echo status $?",
	        {"--hold", "001800080046F003010328"});
	EXPECT_EQ(upload.outcome.out, "status 130\n");
	EXPECT_EQ(upload.outcome.err, "korvane-cli: " + dir.File("long.wav") + ": cancelled\n");
	const std::vector<uint8_t> out = audiofixture::ReadFile(dir.File("out"));
	const std::string events(out.begin(), out.end());
	const std::string end = "{\"event\": \"end\", \"file\": \"" + dir.File("long.wav") +
	                        "\", \"outcome\": \"cancelled\", \"track\": 0, \"title\": \"\"}\n";
	ASSERT_GE(events.size(), end.size());
	EXPECT_EQ(events.substr(events.size() - end.size()), end);
	EXPECT_EQ(upload.disc.tracks.size(), 3u);
}

} // namespace
