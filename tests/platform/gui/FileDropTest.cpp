#include "GuiFixture.h"

#include <ColumnListView.h>
#include <DisplayTest.h>
#include <StringView.h>
#include <View.h>

#include <mutex>
#include <string>
#include <vector>

namespace
{

using Paths = std::vector<std::string>;

// Keeps the refs of the drops its MessageReceived takes.
template <class View> class DropTaker : public View
{
public:
	using View::View;

	void MessageReceived(BMessage* message) override
	{
		if (message->what != B_SIMPLE_DATA) {
			View::MessageReceived(message);
			return;
		}
		std::lock_guard<std::mutex> guard(fLock);
		fDrops.push_back(RefsOf(*message));
	}

	std::vector<Paths> Drops()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fDrops;
	}

private:
	std::mutex fLock;
	std::vector<Paths> fDrops;
};

class DropWindow : public RecordingWindow
{
public:
	DropWindow() : RecordingWindow(BRect(120, 120, 419, 319), "Drops")
	{
		BView* background = new BView(Bounds(), "Background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		AddChild(background);
		background->AddChild(new BStringView(BRect(10, 10, 140, 24), "Status", "Drop here"));
		fTaker = new DropTaker<BView>(BRect(150, 10, 289, 60), "Taker", B_FOLLOW_NONE, B_WILL_DRAW);
		background->AddChild(fTaker);
		fList = new DropTaker<BColumnListView>(BRect(10, 120, 289, 189), "Listing", B_FOLLOW_NONE,
		                                       B_WILL_DRAW);
		background->AddChild(fList);
		fList->AddColumn(new BStringColumn("Name", 200, 40, 400, B_TRUNCATE_END), 0);
		// Rows may be dragged too: files still reach the list.
		fList->SetReorderMessage(new BMessage(FourCharCode("reor")));
	}

	DropTaker<BView>* fTaker;
	DropTaker<BColumnListView>* fList;
};

class FileDropTest : public GuiTest
{
protected:
	void SetUp() override
	{
		GuiTest::SetUp();
		fWindow = new DropWindow();
		fWindow->Show();
	}

	void TearDown() override
	{
		fWindow->QuitAndWait();
		GuiTest::TearDown();
	}

	DropWindow* fWindow = nullptr;
};

const Paths kFiles{"/music/01 Intro.wav", "/music/Über Straße.flac"};

// The files arrive, in the order dragged, at the MessageReceived of the
// view they were dropped on.
TEST_F(FileDropTest, FilesArriveAtTheViewDroppedOn)
{
	ASSERT_TRUE(displaytest::DropFiles("Drops", "Taker", kFiles));
	EXPECT_TRUE(
	    ktest::WaitFor([&] { return fWindow->fTaker->Drops() == std::vector<Paths>{kFiles}; }));

	ASSERT_TRUE(displaytest::DropFiles("Drops", "Listing", {"/music/02.wav"}));
	EXPECT_TRUE(ktest::WaitFor(
	    [&] { return fWindow->fList->Drops() == std::vector<Paths>{{"/music/02.wav"}}; }));
	EXPECT_EQ(fWindow->CountMessages(B_SIMPLE_DATA), 0);
}

// A view that takes no drops passes them on, up to the window.
TEST_F(FileDropTest, ADropNoViewTakesReachesTheWindow)
{
	for (const char* view : {"Status", ""}) {
		ASSERT_TRUE(displaytest::DropFiles("Drops", view, kFiles));
	}
	ASSERT_TRUE(ktest::WaitFor([&] { return fWindow->CountMessages(B_SIMPLE_DATA) == 2; }));
	BMessage dropped;
	ASSERT_TRUE(fWindow->WaitForMessage(B_SIMPLE_DATA, &dropped));
	EXPECT_EQ(RefsOf(dropped), kFiles);
	EXPECT_TRUE(fWindow->fTaker->Drops().empty());
}

// Only local files count: a drag of nothing else is refused.
TEST_F(FileDropTest, OnlyLocalFilesAreDropped)
{
	ASSERT_TRUE(displaytest::DropFiles("Drops", "Taker", {"https://example.org/a.wav"}));
	ASSERT_TRUE(
	    displaytest::DropFiles("Drops", "Taker", {"https://example.org/b.wav", "/music/c.wav"}));
	EXPECT_TRUE(ktest::WaitFor(
	    [&] { return fWindow->fTaker->Drops() == std::vector<Paths>{{"/music/c.wav"}}; }));
}

} // namespace
