// The settings file: reading with defaults, writing back, never creating or
// truncating. Settings is driven directly; the file lives in a private
// configuration folder that the Be path maps onto.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "ProgramFixture.h"
#include "Settings.h"

namespace
{

const char* kBePath = "/boot/home/config/settings/Korvane.settings";

// The settings text with the given values, in file order, each line ended
// by eol.
std::string SettingsText(const std::vector<std::string>& values, const std::string& eol = "\n")
{
	const char* keys[10] = {
	    "Control Left: ", "Control Right: ", "Control Top: ", "Control Bottom: ",
	    "List Left: ",    "List Right: ",    "List Top: ",    "List Bottom: ",
	    "SaveWindow: ",   "Open Tracklist: "};
	std::string text;
	for (size_t i = 0; i < values.size(); i++)
		text += keys[i] + values[i] + eol;
	return text;
}

struct Loaded {
	BRect control;
	BRect list;
	bool openList;
	bool saveWindows;
	std::string written; // the file after the object is deleted
};

// Reads content through Settings, lets change adjust the values, deletes
// the object and returns what it held and what the file holds afterwards.
Loaded Load(const std::string& content, const std::function<void(Settings&)>& change = nullptr)
{
	std::string path = ktest::PrivateSettingsPath();
	ktest::WriteFile(path, content);
	Loaded loaded;
	{
		ktest::OutputCapture quiet;
		Settings settings(kBePath);
		loaded.control = settings.GetRect(0);
		loaded.list = settings.GetRect(1);
		loaded.openList = settings.GetBool(0);
		loaded.saveWindows = settings.GetBool(1);
		if (change)
			change(settings);
	}
	loaded.written = ktest::ReadFile(path);
	return loaded;
}

void ExpectRect(const BRect& rect, float left, float top, float right, float bottom)
{
	EXPECT_FLOAT_EQ(rect.left, left);
	EXPECT_FLOAT_EQ(rect.top, top);
	EXPECT_FLOAT_EQ(rect.right, right);
	EXPECT_FLOAT_EQ(rect.bottom, bottom);
}

TEST(Settings, EmptyFileGivesDefaultsAndIsWrittenWithThem)
{
	std::string path = ktest::PrivateSettingsPath();
	ktest::WriteFile(path, "");
	ktest::OutputCapture capture;
	auto* settings = new Settings(kBePath);
	BRect control = settings->GetRect(0);
	BRect list = settings->GetRect(1);
	bool flags[2] = {settings->GetBool(0), settings->GetBool(1)};
	int32 okay = settings->GetOkay();
	std::string read = capture.Stdout();
	delete settings;
	capture.Stop();

	EXPECT_EQ(okay, 0);
	ExpectRect(control, 30, 30, 295, 118);
	ExpectRect(list, 40, 40, 340, 440);
	EXPECT_TRUE(flags[0]);
	EXPECT_TRUE(flags[1]);
	EXPECT_EQ(read,
	          "Settings:\tEntering.\n"
	          "Settings:\tFile is 0 bytes.\n"
	          "Settings:\tRead file\n"
	          "Settings:\tParsing settings\n"
	          "ParseSettings:\tEntered\n"
	          "ParseSettings:\tCouldn't find Control Left:  used default of 30.00 instead\n"
	          "ParseSettings:\tCouldn't find Control Right:  used default of 295.00 instead\n"
	          "ParseSettings:\tCouldn't find Control Top:  used default of 30.00 instead\n"
	          "ParseSettings:\tCouldn't find Control Bottom:  used default of 118.00 instead\n"
	          "ParseSettings:\tCouldn't find List Left:  used default of 40.00 instead\n"
	          "ParseSettings:\tCouldn't find List Right:  used default of 340.00 instead\n"
	          "ParseSettings:\tCouldn't find List Top:  used default of 40.00 instead\n"
	          "ParseSettings:\tCouldn't find List Bottom:  used default of 440.00 instead\n"
	          "ParseSettings:\tCouldn't find SaveWindow:  used default of true instead\n"
	          "ParseSettings:\tCouldn't find Open Tracklist:  used default of true instead\n"
	          "ParseSettings:\tCalling ConvertSettings\n"
	          "ParseSettings:\tExiting\n"
	          "Settings:\tExiting\n");
	EXPECT_EQ(capture.Stdout().substr(read.size()), "~Settings:\tEntered\n"
	                                                "~Settings:\tWriting new window settings.\n"
	                                                "~Settings:\tWriting window saving.\n"
	                                                "~Settings:\tWritting tracklist settings.\n"
	                                                "~Settings:\tExiting\n");
	EXPECT_EQ(capture.Stderr(), "");
	EXPECT_EQ(ktest::ReadFile(path), ktest::DefaultSettingsText());
}

TEST(Settings, FoundValuesAreTracedAsRead)
{
	std::string path = ktest::PrivateSettingsPath();
	ktest::WriteFile(path, "junk control left:  12.5 \nSaveWindow: TRUE\n");
	ktest::OutputCapture capture;
	{
		Settings settings(kBePath);
	}
	capture.Stop();
	std::string out = capture.Stdout();
	EXPECT_EQ(ktest::Count(out, "ParseSettings:\tControl Left:  is \" 12.5 \"\n"), 1) << out;
	EXPECT_EQ(ktest::Count(out, "ParseSettings:\tSaveWindow:  is \"TRUE\"\n"), 1) << out;
	EXPECT_EQ(ktest::Count(out, "used default"), 8) << out;
}

TEST(Settings, MissingFileIsReportedAndNeverCreated)
{
	std::string path = ktest::PrivateSettingsPath();
	ktest::OutputCapture capture;
	int32 okay;
	{
		Settings settings(kBePath);
		okay = settings.GetOkay();
		ExpectRect(settings.GetRect(0), 0, 0, -1, -1);
	}
	capture.Stop();
	EXPECT_EQ(okay, -1);
	EXPECT_EQ(capture.Stdout(), "Settings:\tEntering.\n"
	                            "Settings:\tError opening file " +
	                                path + "\n" +
	                                "Settings:\tExiting\n"
	                                "~Settings:\tEntered\n"
	                                "~Settings:\tExiting\n");
	EXPECT_FALSE(ktest::FileExists(path));
}

// The console line names the file where this system keeps it: under
// $XDG_CONFIG_HOME, or ~/.config when that is unset or not absolute.
TEST(Settings, MissingFileIsNamedWhereItLies)
{
	ktest::PrivateSettingsPath();
	const std::string homeDir = getenv("HOME");
	const struct {
		const char* xdg; // nullptr: unset
		std::string expected;
	} cases[] = {
	    {"/elsewhere/conf", "/elsewhere/conf/Korvane.settings"},
	    {nullptr, homeDir + "/.config/Korvane.settings"},
	    {"", homeDir + "/.config/Korvane.settings"},
	    {"relative/conf", homeDir + "/.config/Korvane.settings"},
	};
	for (const auto& c : cases) {
		if (c.xdg == nullptr)
			unsetenv("XDG_CONFIG_HOME");
		else
			setenv("XDG_CONFIG_HOME", c.xdg, 1);
		ktest::OutputCapture capture;
		delete new Settings(kBePath);
		capture.Stop();
		EXPECT_EQ(ktest::CountLines(capture.Stdout(),
		                            "Settings:\tError opening file " + c.expected + "\n"),
		          1)
		    << capture.Stdout();
	}
}

// How single values read; each case is one file and what comes out of it.
struct ReadCase {
	const char* name;
	std::string content;
	std::function<void(const Loaded&)> check;
};

// Names the case in test listings instead of a byte dump.
void PrintTo(const ReadCase& c, std::ostream* os)
{
	*os << c.name;
}

class SettingsRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(SettingsRead, Reads)
{
	GetParam().check(Load(GetParam().content));
}

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsRead,
    ::testing::Values(
        ReadCase{"LowerCaseKey", "control left: 12.5\n",
                 [](const Loaded& l) {
	                 EXPECT_FLOAT_EQ(l.control.left, 12.5f);
	                 EXPECT_NE(l.written.find("Control Left: 12.50\n"), std::string::npos);
                 }},
        ReadCase{"KeysAnywhereInAnyOrder", "List Top: -12\nxx Control Bottom: 99.25\n",
                 [](const Loaded& l) {
	                 EXPECT_FLOAT_EQ(l.list.top, -12);
	                 EXPECT_FLOAT_EQ(l.control.bottom, 99.25f);
	                 EXPECT_NE(l.written.find("List Top: -12.00\n"), std::string::npos);
                 }},
        ReadCase{"NotANumberIsZero", "List Left: wide\n",
                 [](const Loaded& l) { EXPECT_FLOAT_EQ(l.list.left, 0); }},
        ReadCase{"UpperCaseTrue", "SaveWindow: TRUE\nOpen Tracklist: TrUe\n",
                 [](const Loaded& l) {
	                 EXPECT_TRUE(l.saveWindows);
	                 EXPECT_TRUE(l.openList);
                 }},
        ReadCase{"YesIsFalse", "SaveWindow: yes\nOpen Tracklist: 1\n",
                 [](const Loaded& l) {
	                 EXPECT_FALSE(l.saveWindows);
	                 EXPECT_FALSE(l.openList);
                 }},
        ReadCase{"TrailingBlankIsFalse", "SaveWindow: true \n",
                 [](const Loaded& l) { EXPECT_FALSE(l.saveWindows); }},
        ReadCase{"LastLineWithoutNewlineIsDefault", "SaveWindow: false\nOpen Tracklist: false",
                 [](const Loaded& l) {
	                 EXPECT_FALSE(l.saveWindows);
	                 EXPECT_TRUE(l.openList);
                 }},
        ReadCase{"CarriageReturns",
                 SettingsText({"10", "210", "30", "130", "50", "350", "70", "470", "true", "true"},
                              "\r\n"),
                 [](const Loaded& l) {
	                 ExpectRect(l.control, 10, 30, 210, 130);
	                 ExpectRect(l.list, 50, 70, 350, 470);
	                 EXPECT_FALSE(l.saveWindows);
	                 EXPECT_FALSE(l.openList);
                 }}),
    [](const ::testing::TestParamInfo<ReadCase>& param) { return param.param.name; });

const std::vector<std::string> kStored = {"10",  "210", "20",  "120",   "300",
                                          "600", "50",  "450", "false", "true"};

TEST(Settings, WithoutSavingPositionsTheFramesAsReadAreWrittenBack)
{
	Loaded l = Load(SettingsText(kStored), [](Settings& s) {
		s.SetRect(BRect(1, 2, 3, 4), 0);
		s.SetRect(BRect(5, 6, 7, 8), 1);
		s.SetBool(false, 0);
	});
	EXPECT_EQ(l.written, SettingsText({"10.00", "210.00", "20.00", "120.00", "300.00", "600.00",
	                                   "50.00", "450.00", "false", "false"}));
}

TEST(Settings, SavingPositionsWritesTheCurrentFrames)
{
	// The listing window never opened: its frame stays as read.
	std::vector<std::string> stored = kStored;
	stored[8] = "true";
	Loaded l =
	    Load(SettingsText(stored), [](Settings& s) { s.SetRect(BRect(-12, 2, 300.5f, 4), 0); });
	EXPECT_EQ(l.written, SettingsText({"-12.00", "300.50", "2.00", "4.00", "300.00", "600.00",
	                                   "50.00", "450.00", "true", "true"}));
}

TEST(Settings, TurningSavingOnDuringTheRunWritesTheCurrentFrames)
{
	Loaded l = Load(SettingsText(kStored), [](Settings& s) {
		s.SetRect(BRect(5, 6, 7, 8), 1);
		s.SetBool(true, 1);
	});
	EXPECT_EQ(l.written, SettingsText({"10.00", "210.00", "20.00", "120.00", "5.00", "7.00", "6.00",
	                                   "8.00", "true", "true"}));
}

TEST(Settings, ALongerOldFileKeepsItsTailWhichChangesNothing)
{
	std::string fresh = ktest::DefaultSettingsText();
	std::string old =
	    SettingsText({"1000000.25", "2000000.25", "3000000.25", "4000000.25", "5000000.25",
	                  "6000000.25", "7000000.25", "8000000.25", "true", "true"});
	old += "# " + std::string(300 - old.size() - 3, 'x') + "\n";
	ASSERT_EQ(old.size(), 300u);

	Loaded first = Load(old, [](Settings& s) {
		s.SetRect(BRect(30, 30, 295, 118), 0);
		s.SetRect(BRect(40, 40, 340, 440), 1);
	});
	ASSERT_LT(fresh.size(), old.size());
	EXPECT_EQ(first.written, fresh + old.substr(fresh.size()));

	// Reading the file with its tail gives what the new text alone gives.
	Loaded again = Load(first.written);
	Loaded alone = Load(fresh);
	ExpectRect(again.control, alone.control.left, alone.control.top, alone.control.right,
	           alone.control.bottom);
	ExpectRect(again.list, alone.list.left, alone.list.top, alone.list.right, alone.list.bottom);
	EXPECT_EQ(again.openList, alone.openList);
	EXPECT_EQ(again.saveWindows, alone.saveWindows);
}

TEST(Settings, ForceReloadReadsOneValueAfresh)
{
	std::string path = ktest::PrivateSettingsPath();
	ktest::WriteFile(path, "List Top: 7\n");
	ktest::OutputCapture capture;
	std::string top;
	const char* missing;
	const char* outOfRange;
	BRect list;
	std::string reload;
	{
		Settings settings(kBePath);
		ktest::WriteFile(path, "List Top: 99\n");
		size_t before = capture.Stdout().size();
		const char* value = settings.ForceReload(6);
		top = value != nullptr ? value : "(null)";
		missing = settings.ForceReload(0);
		outOfRange = settings.ForceReload(10);
		list = settings.GetRect(1);
		reload = capture.Stdout().substr(before);
	}
	capture.Stop();
	EXPECT_EQ(reload, "Reload:\t\tFile is 13 bytes.\n"
	                  "Reload:\t\tRead file\n"
	                  "Reload:\t\tParsing settings\n"
	                  "Reload:\t\tList Top:  is \"99\"\n"
	                  "Reload:\t\tFile is 13 bytes.\n"
	                  "Reload:\t\tRead file\n"
	                  "Reload:\t\tParsing settings\n"
	                  "Reload:\t\tCouldn't find Control Left: ");
	EXPECT_EQ(outOfRange, nullptr);
	EXPECT_EQ(top, "99");
	EXPECT_EQ(missing, nullptr);
	EXPECT_FLOAT_EQ(list.top, 7);
}

} // namespace

namespace
{

// What a damaged or odd settings file gives: the settings error, or the
// values; and the console, which must say why.
struct OddFile {
	const char* name;
	std::function<void(const std::string& path)> make;
	int32 okay;
	std::vector<std::string> lines;
	// A regular file's size, unchanged afterwards; 0 for other kinds.
	off_t size = 0;
};

void MakeFile(const std::string& path, off_t size)
{
	int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	const std::string text = "List Top: 77\n";
	if (write(fd, text.data(), text.size()) < 0 || ftruncate(fd, size) != 0)
		perror("settings fixture");
	close(fd);
}

const OddFile kOddFiles[] = {
    // Opening a FIFO would wait for a writer for ever.
    {"Fifo",
     [](const std::string& path) { mkfifo(path.c_str(), 0644); },
     -1,
     {"Settings:\tEntering.\n", "Settings:\tError opening file "}},
    {"Folder",
     [](const std::string& path) { mkdir(path.c_str(), 0755); },
     -1,
     {"Settings:\tError opening file "}},
    {"Device",
     [](const std::string& path) { symlink("/dev/zero", path.c_str()); },
     -1,
     {"Settings:\tError opening file "}},
    // Sparse: the size is what counts, and the file is never read whole.
    {"ThreeGiB",
     [](const std::string& path) { MakeFile(path, off_t(3) << 30); },
     -1,
     {"Settings:\tFile is 3221225472 bytes.\n", "Settings:\tFile is too big for settings\n"},
     off_t(3) << 30},
    {"JustOver64KiB",
     [](const std::string& path) { MakeFile(path, 64 * 1024 + 1); },
     -1,
     {"Settings:\tFile is 65537 bytes.\n", "Settings:\tFile is too big for settings\n"},
     64 * 1024 + 1},
    {"Exactly64KiB",
     [](const std::string& path) { MakeFile(path, 64 * 1024); },
     0,
     {"Settings:\tFile is 65536 bytes.\n", "ParseSettings:\tList Top:  is \"77\"\n"},
     64 * 1024},
};

class SettingsOddFile : public ::testing::TestWithParam<OddFile>
{
};

void PrintTo(const OddFile& c, std::ostream* os)
{
	*os << c.name;
}

} // namespace

TEST_P(SettingsOddFile, GivesTheSettingsErrorOrItsValues)
{
	const OddFile& c = GetParam();
	const std::string path = ktest::PrivateSettingsPath();
	c.make(path);
	ktest::OutputCapture capture;
	int32 okay = 1;
	{
		Settings settings(kBePath);
		okay = settings.GetOkay();
	}
	capture.Stop();
	EXPECT_EQ(okay, c.okay);
	EXPECT_EQ(ktest::FindInOrder(capture.Stdout(), c.lines), "") << capture.Stdout();
	if (c.size > 0) {
		struct stat info;
		ASSERT_EQ(stat(path.c_str(), &info), 0);
		EXPECT_EQ(info.st_size, c.size);
	}
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsOddFile, ::testing::ValuesIn(kOddFiles),
                         [](const ::testing::TestParamInfo<OddFile>& param) {
	                         return param.param.name;
                         });

TEST(Settings, KeysAfterAZeroByteAreFound)
{
	const std::string text = std::string("Control Left: 12\n") + '\0' + "List Top: 77\n";
	Loaded loaded = Load(text);
	EXPECT_FLOAT_EQ(loaded.control.left, 12);
	EXPECT_FLOAT_EQ(loaded.list.top, 77);
}

namespace
{

struct FrameCase {
	const char* name;
	std::vector<std::string> control; // left, right, top, bottom
};

const FrameCase kBadFrames[] = {
    {"NotANumber", {"nan", "295", "30", "118"}},
    {"Infinite", {"30", "inf", "30", "118"}},
    {"Huge", {"-1e30", "1e30", "30", "118"}},
    {"Inverted", {"295", "30", "30", "118"}},
    {"UpsideDown", {"30", "295", "118", "30"}},
    {"NotNumbers", {"left", "right", "top", "bottom"}},
    {"Narrow", {"30", "49.5", "30", "118"}},
    {"Low", {"30", "295", "30", "49"}},
    {"WiderThanAnyScreen", {"0", "16385", "30", "118"}},
};

class SettingsBadFrame : public ::testing::TestWithParam<FrameCase>
{
};

} // namespace

// A frame no window can be shown in falls back to the default, and the
// default, not the bad frame, is written back when positions are not saved.
TEST_P(SettingsBadFrame, FallsBackToTheDefaultAndIsNotWrittenBack)
{
	std::vector<std::string> values = GetParam().control;
	values.insert(values.end(), {"40", "340", "40", "440", "false", "true"});
	Loaded loaded = Load(SettingsText(values));
	ExpectRect(loaded.control, 30, 30, 295, 118);
	ExpectRect(loaded.list, 40, 40, 340, 440);
	EXPECT_EQ(loaded.written, SettingsText({"30.00", "295.00", "30.00", "118.00", "40.00", "340.00",
	                                        "40.00", "440.00", "false", "true"}));
}

INSTANTIATE_TEST_SUITE_P(Frames, SettingsBadFrame, ::testing::ValuesIn(kBadFrames),
                         [](const ::testing::TestParamInfo<FrameCase>& param) {
	                         return param.param.name;
                         });

TEST(Settings, SmallestAndLargestFramesAreKept)
{
	Loaded loaded = Load(
	    SettingsText({"-100", "-80", "0", "20", "0", "16384", "-16384", "0", "false", "true"}));
	ExpectRect(loaded.control, -100, 0, -80, 20);
	ExpectRect(loaded.list, 0, -16384, 16384, 0);
}

TEST(Settings, AFrameOffEveryScreenTakesItsDefault)
{
	const std::string path = ktest::PrivateSettingsPath();
	ktest::WriteFile(path, SettingsText({"-5000", "-4700", "5000", "5100", "100", "400", "100",
	                                     "500", "false", "true"}));
	const BRect screens[2] = {BRect(0, 0, 1023, 767), BRect(1024, 0, 2047, 767)};
	ktest::OutputCapture capture;
	BRect control, list;
	{
		Settings settings(kBePath);
		settings.KeepOnScreen(screens, 2);
		control = settings.GetRect(Settings::kMainFrame);
		list = settings.GetRect(Settings::kListFrame);
	}
	capture.Stop();
	ExpectRect(control, 30, 30, 295, 118);
	ExpectRect(list, 100, 100, 400, 500);
	EXPECT_EQ(ktest::CountLines(capture.Stdout(), "ConvertSettings:\tControl frame lies off "
	                                              "every screen, default used instead\n"),
	          1);
	EXPECT_EQ(ktest::ReadFile(path).substr(0, 40), "Control Left: 30.00\nControl Right: 295.0");
}
