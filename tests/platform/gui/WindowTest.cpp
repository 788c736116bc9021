/*
 * Checks windows from two sides: the state the program reads through the window object and what
 * the display reports through the helpers. Each window works in its own thread, so the tests poll
 * for results instead of expecting them at once, and read or change a running window's state under
 * its lock. Tests that do not close their window through the display finish with QuitAndWait.
 */
#include "GuiFixture.h"

#include <DisplayTest.h>
#include <View.h>

namespace
{

constexpr uint32 kPing = FourCharCode("ping");

// A failed Lock is taken as the sign that the window has quit. A successful one is released at
// once, so that repeated polling does not hold up the window's thread.
bool Gone(BWindow* window)
{
	if (!window->Lock())
		return true;
	window->Unlock();
	return false;
}

class WindowTest : public GuiTest
{
};

TEST_F(WindowTest, LockFailsOnceTheWindowHasQuit)
{
	RecordingWindow* window = new RecordingWindow(BRect(10, 10, 209, 109), "Closing");
	window->Show();
	ASSERT_TRUE(displaytest::WaitForWindow("Closing"));
	ASSERT_TRUE(window->Lock());
	window->Unlock();

	ASSERT_TRUE(displaytest::CloseWindow("Closing"));
	EXPECT_TRUE(ktest::WaitFor([&] { return Gone(window); }));
	EXPECT_TRUE(displaytest::WaitForWindowGone("Closing"));
}

TEST_F(WindowTest, TheCloseBoxAsksTheWindow)
{
	RecordingWindow* window = new RecordingWindow(BRect(10, 10, 209, 109), "Stubborn");
	window->SetAllowQuit(false);
	window->Show();
	ASSERT_TRUE(displaytest::CloseWindow("Stubborn"));
	// The count shows that the window was asked and refused. Without this wait the window might
	// still be there merely because the request had not arrived yet.
	ASSERT_TRUE(ktest::WaitFor([&] { return window->QuitRequests() == 1; }));
	displaytest::Sync();
	EXPECT_TRUE(displaytest::HasWindow("Stubborn"));
	EXPECT_FALSE(Gone(window));

	window->SetAllowQuit(true);
	ASSERT_TRUE(displaytest::CloseWindow("Stubborn"));
	EXPECT_TRUE(ktest::WaitFor([&] { return Gone(window); }));
}

TEST_F(WindowTest, EachWindowRunsOnItsOwnThread)
{
	RecordingWindow* first = new RecordingWindow(BRect(10, 10, 109, 109), "First");
	RecordingWindow* second = new RecordingWindow(BRect(200, 10, 299, 109), "Second");
	first->Show();
	second->Show();
	first->PostMessage(kPing);
	second->PostMessage(kPing);
	// The receiving threads are compared only after both messages have arrived, as they are known
	// only then.
	ASSERT_TRUE(first->WaitForMessage(kPing));
	ASSERT_TRUE(second->WaitForMessage(kPing));
	EXPECT_NE(first->ReceivingThread(), second->ReceivingThread());
	// find_thread(nullptr) gives the calling thread, here the one running the test.
	EXPECT_NE(first->ReceivingThread(), find_thread(nullptr));
	EXPECT_EQ(displaytest::WindowTitles(), (std::vector<std::string>{"First", "Second"}));
	first->QuitAndWait();
	second->QuitAndWait();
}

TEST_F(WindowTest, FramesAreContentAreasAndViewsFollowTheirWindow)
{
	// BRect edges are inclusive: 100 to 349 is 250 pixels wide and 100 to 199 is 100 high, the
	// sizes expected from the display below.
	RecordingWindow* window = new RecordingWindow(BRect(100, 100, 349, 199), "Frames");
	BView* all = new BView(window->Bounds(), "all", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	window->AddChild(all);
	BView* fixed = new BView(BRect(10, 10, 39, 29), "fixed", B_FOLLOW_LEFT | B_FOLLOW_TOP, 0);
	BView* strip =
	    new BView(BRect(0, 80, 249, 99), "strip", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, 0);
	all->AddChild(fixed);
	all->AddChild(strip);
	window->Show();

	int x = 0, y = 0, width = 0, height = 0;
	ASSERT_TRUE(ktest::WaitFor([&] {
		return displaytest::WindowGeometry("Frames", &x, &y, &width, &height) && width == 250;
	}));
	EXPECT_EQ(x, 100);
	EXPECT_EQ(y, 100);
	EXPECT_EQ(height, 100);

	// The user resizes the window: the frame follows, so do the views.
	ASSERT_TRUE(displaytest::ResizeWindow("Frames", 300, 150));
	ASSERT_TRUE(ktest::WaitFor([&] {
		BRect frame;
		window->Locked([&] { frame = window->Frame(); });
		return frame == BRect(100, 100, 399, 249);
	}));
	// The window grew by 50 each way. The fixed view stays put, while the strip keeps its height
	// of 20 and its distance from the bottom: top 80 becomes 130, bottom 99 becomes 149, and its
	// right edge stretches from 249 to 299.
	window->Locked([&] {
		EXPECT_EQ(all->Frame(), BRect(0, 0, 299, 149));
		EXPECT_EQ(fixed->Frame(), BRect(10, 10, 39, 29));
		EXPECT_EQ(strip->Frame(), BRect(0, 130, 299, 149));
	});
	EXPECT_TRUE(ktest::WaitFor([&] {
		return displaytest::ViewGeometry("Frames", "strip", &x, &y, &width, &height) && y == 130 &&
		       width == 300;
	}));

	// Moves by the program win over echoes of older ones.
	window->Locked([&] {
		window->MoveTo(20, 30);
		window->MoveTo(40, 50);
	});
	EXPECT_TRUE(ktest::WaitFor(
	    [&] { return displaytest::WindowGeometry("Frames", &x, &y, &width, &height) && x == 40; }));
	// A late echo of the first move could still set the frame back to (20, 30), so the display is
	// synchronised before the frame is read.
	displaytest::Sync();
	window->Locked([&] { EXPECT_EQ(window->Frame().LeftTop(), BPoint(40, 50)); });
	EXPECT_EQ(y, 50);
	window->QuitAndWait();
}

TEST_F(WindowTest, MinimizeAndActivate)
{
	RecordingWindow* window = new RecordingWindow(BRect(10, 10, 209, 109), "Small");
	window->Show();
	ASSERT_TRUE(displaytest::WaitForWindow("Small"));
	window->Locked([&] { window->Minimize(true); });
	EXPECT_TRUE(ktest::WaitFor([&] { return displaytest::IsMinimized("Small"); }));
	// The display has reported the window minimized by now; this checks that the window object
	// agrees before restoring it.
	window->Locked([&] {
		EXPECT_TRUE(window->IsMinimized());
		window->Minimize(false);
		window->Activate(true);
	});
	EXPECT_TRUE(ktest::WaitFor([&] { return !displaytest::IsMinimized("Small"); }));
	window->QuitAndWait();
}

} // namespace
