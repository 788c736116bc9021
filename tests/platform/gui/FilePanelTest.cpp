/*
 * Drives a BFilePanel the way a user would, with typed text, keys and the close box, and checks
 * which messages reach the window it targets. Each test gets its own folder, recording window and
 * panel, and the panel holds a template message with the code kAddTracks. A choice must come back
 * as that message with the chosen paths added, and closing without one as B_CANCEL. Answers arrive
 * in the window's thread, so tests wait on its record before they compare.
 */
#include "GuiFixture.h"

#include <DisplayTest.h>
#include <FilePanel.h>
#include <TempDir.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

constexpr uint32 kAddTracks = FourCharCode("addt");

using Paths = std::vector<std::string>;

class FilePanelTest : public GuiTest
{
protected:
	void SetUp() override
	{
		GuiTest::SetUp();
		// The names exercise the filter: B.WAV and d.Flac differ in case from the listed
		// extensions, and e.wav.txt contains a listed extension but doesn't end in it.
		for (const char* name : {"a.wav", "B.WAV", "c.txt", "d.Flac", "e.wav.txt"})
			ktest::WriteFile(fFolder.File(name), "RIFF");
		std::filesystem::create_directory(fFolder.File("sub"));
		fWindow = new RecordingWindow(BRect(80, 80, 279, 179), "Target");
		fWindow->Show();
		BMessenger target(fWindow);
		BMessage message(kAddTracks);
		// An extra field, so that the choice test can tell that the whole message comes back and
		// not just its code.
		message.AddString("from", "panel");
		fPanel = new BFilePanel(B_OPEN_PANEL, &target, fFolder.Path().c_str(), true, &message);
		fPanel->SetTitle("Korvane: Add Tracks");
		fPanel->SetExtensionFilter("Audio files", {"wav", "flac"});
	}

	void TearDown() override
	{
		// The panel goes before the window it targets, and the window before the application that
		// GuiTest::TearDown deletes.
		delete fPanel;
		fWindow->QuitAndWait();
		GuiTest::TearDown();
	}

	ktest::TempDir fFolder;
	RecordingWindow* fWindow = nullptr;
	BFilePanel* fPanel = nullptr;
};

TEST_F(FilePanelTest, ListsFoldersAndTheFilesOfItsExtensionsInAnyCase)
{
	fPanel->Show();
	EXPECT_TRUE(fPanel->IsShowing());
	EXPECT_TRUE(ktest::WaitFor([] {
		// The comparison is ordered: capital B (66) comes before a (97), and the folder stands
		// among the files by name. c.txt and e.wav.txt must be missing.
		return displaytest::PanelFileNames("Korvane: Add Tracks") ==
		       Paths{"B.WAV", "a.wav", "d.Flac", "sub"};
	}));
}

struct ChoiceCase {
	const char* name;
	// What is typed; @ stands for the panel's folder.
	std::string typed;
	Paths chosen;
};

class FilePanelChoiceTest : public FilePanelTest, public ::testing::WithParamInterface<ChoiceCase>
{
};

// Puts the folder in place of each @, so "@/a.wav" with the folder /tmp/x gives /tmp/x/a.wav. Text
// without an @, such as the quoted names, comes out unchanged.
std::string Expand(const std::string& text, const std::string& folder)
{
	std::string expanded;
	for (char c : text)
		expanded += c == '@' ? folder : std::string(1, c);
	return expanded;
}

// A path typed whole, as the end-to-end test does, or several names.
TEST_P(FilePanelChoiceTest, TheChosenFilesGoToTheTargetInThePanelsMessage)
{
	const ChoiceCase& c = GetParam();
	fPanel->Show();
	ASSERT_TRUE(displaytest::WaitForWindow("Korvane: Add Tracks"));
	ASSERT_TRUE(displaytest::TypeText("Korvane: Add Tracks", Expand(c.typed, fFolder.Path())));
	ASSERT_TRUE(displaytest::PressKey("Korvane: Add Tracks", B_RETURN));
	BMessage chosen;
	ASSERT_TRUE(fWindow->WaitForMessage(kAddTracks, &chosen));
	Paths expected;
	for (const std::string& path : c.chosen)
		expected.push_back(Expand(path, fFolder.Path()));
	// The order counts too: d.Flac, a.wav and B.WAV are typed in that order but expected as B.WAV,
	// a.wav, d.Flac.
	EXPECT_EQ(RefsOf(chosen), expected);
	const char* from = nullptr;
	EXPECT_EQ(chosen.FindString("from", &from), B_OK);
	EXPECT_TRUE(displaytest::WaitForWindowGone("Korvane: Add Tracks"));
	EXPECT_FALSE(fPanel->IsShowing());
	// Checked after the panel has gone, since closing on a choice must not also count as a cancel.
	EXPECT_EQ(fWindow->CountMessages(B_CANCEL), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, FilePanelChoiceTest,
    ::testing::Values(ChoiceCase{"AWholePath", "@/a.wav", {"@/a.wav"}},
                      ChoiceCase{"AFileTheFilterHides", "@/c.txt", {"@/c.txt"}},
                      ChoiceCase{"SeveralNamesInPathOrder",
                                 "\"d.Flac\" \"a.wav\" \"B.WAV\"",
                                 {"@/B.WAV", "@/a.wav", "@/d.Flac"}}),
    [](const ::testing::TestParamInfo<ChoiceCase>& param) { return param.param.name; });

// Escape, the close box and Hide all cancel; the panel shows again after.
TEST_F(FilePanelTest, ClosingWithoutAChoiceCancelsAndThePanelShowsAgain)
{
	fPanel->Show();
	ASSERT_TRUE(displaytest::WaitForWindow("Korvane: Add Tracks"));
	ASSERT_TRUE(displaytest::PressKey("Korvane: Add Tracks", B_ESCAPE));
	// The window never empties its record, so the counts add up over the test: 1, 2, then 3.
	ASSERT_TRUE(ktest::WaitFor([&] { return fWindow->CountMessages(B_CANCEL) == 1; }));
	EXPECT_FALSE(fPanel->IsShowing());

	fPanel->Show();
	ASSERT_TRUE(displaytest::CloseWindow("Korvane: Add Tracks"));
	ASSERT_TRUE(ktest::WaitFor([&] { return fWindow->CountMessages(B_CANCEL) == 2; }));

	fPanel->Show();
	ASSERT_TRUE(displaytest::WaitForWindow("Korvane: Add Tracks"));
	fPanel->Hide();
	EXPECT_FALSE(fPanel->IsShowing());
	ASSERT_TRUE(ktest::WaitFor([&] { return fWindow->CountMessages(B_CANCEL) == 3; }));
	BMessage cancel;
	// This returns at once with the oldest B_CANCEL, the one that Escape caused.
	ASSERT_TRUE(fWindow->WaitForMessage(B_CANCEL, &cancel));
	int32 oldWhat = 0;
	EXPECT_EQ(cancel.FindInt32("old_what", &oldWhat), B_OK);
	// The code is stored as an int32, so it is cast back before it is compared with the unsigned
	// constant.
	EXPECT_EQ(static_cast<uint32>(oldWhat), kAddTracks);
	EXPECT_EQ(fWindow->CountMessages(kAddTracks), 0);
}

} // namespace
