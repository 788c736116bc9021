/*
 * Checks a BStatusBar twice over: its arithmetic and texts on a bar without a window, then what
 * the display shows for one inside a window. Update adds to the current value instead of setting
 * it, and the sum is held between 0 and the maximum. The display tests change the bar with the
 * window locked and then poll until the display matches.
 */
#include "GuiFixture.h"

#include <DisplayTest.h>
#include <StatusBar.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// The steps are a function, so each case can mix Update, SetMaxValue and Reset in the order it
// needs.
struct ValueCase {
	const char* name;
	std::function<void(BStatusBar*)> steps;
	float value;
	float max;
};

class StatusBarValueTest : public ::testing::TestWithParam<ValueCase>
{
};

// The value never leaves 0 to the maximum, whatever the program adds.
TEST_P(StatusBarValueTest, ValueStaysWithinZeroAndTheMaximum)
{
	const ValueCase& c = GetParam();
	BStatusBar bar(BRect(0, 0, 199, 29), "bar");
	c.steps(&bar);
	EXPECT_FLOAT_EQ(bar.CurrentValue(), c.value);
	EXPECT_FLOAT_EQ(bar.MaxValue(), c.max);
}

// A new bar has a maximum of 100. So 70 + 70 = 140 stops at 100, and 10 - 25 = -15 stops at 0.
// Lowering the maximum to 50 cuts a value of 80 at once, without another Update. Reset also undoes
// a maximum of 1000, so the last case ends with 0 of 100.
INSTANTIATE_TEST_SUITE_P(Steps, StatusBarValueTest,
                         ::testing::Values(ValueCase{"Adds",
                                                     [](BStatusBar* b) {
	                                                     b->Update(30);
	                                                     b->Update(12.5f);
                                                     },
                                                     42.5f, 100},
                                           ValueCase{"StopsAtTheMaximum",
                                                     [](BStatusBar* b) {
	                                                     b->Update(70);
	                                                     b->Update(70);
                                                     },
                                                     100, 100},
                                           ValueCase{"StopsAtZero",
                                                     [](BStatusBar* b) {
	                                                     b->Update(10);
	                                                     b->Update(-25);
                                                     },
                                                     0, 100},
                                           ValueCase{"ALowerMaximumCutsTheValue",
                                                     [](BStatusBar* b) {
	                                                     b->Update(80);
	                                                     b->SetMaxValue(50);
                                                     },
                                                     50, 50},
                                           ValueCase{"NoMaximumHoldsNothing",
                                                     [](BStatusBar* b) {
	                                                     b->SetMaxValue(0);
	                                                     b->Update(5);
                                                     },
                                                     0, 0},
                                           ValueCase{"ResetStartsAfresh",
                                                     [](BStatusBar* b) {
	                                                     b->SetMaxValue(1000);
	                                                     b->Update(900);
	                                                     b->Reset();
                                                     },
                                                     0, 100}),
                         [](const ::testing::TestParamInfo<ValueCase>& param) {
	                         return param.param.name;
                         });

TEST(StatusBarTexts, UpdateReplacesOnlyTheTextsItIsGiven)
{
	BStatusBar bar(BRect(0, 0, 199, 29), "bar", "Track", "of 3");
	bar.Update(1, "Intro.wav", "1");
	// A null text leaves "Intro.wav" in place, while the trailing text changes from "1" to "2".
	bar.Update(1, nullptr, "2");
	EXPECT_STREQ(bar.Text(), "Intro.wav");
	EXPECT_STREQ(bar.TrailingText(), "2");
	// Null works differently here than in Update: Reset clears the trailing label instead of
	// keeping "of 3", and it empties both texts.
	bar.Reset("All", nullptr);
	EXPECT_STREQ(bar.Label(), "All");
	EXPECT_STREQ(bar.TrailingLabel(), "");
	EXPECT_STREQ(bar.Text(), "");
	EXPECT_STREQ(bar.TrailingText(), "");
}

class StatusBarWindow : public RecordingWindow
{
public:
	StatusBarWindow() : RecordingWindow(BRect(100, 100, 399, 179), "Sending test")
	{
		fBar = new BStatusBar(BRect(10, 10, 289, 49), "TrackBar", "Sending:", "bytes");
		// The view tree owns the bar from here on, so it goes with the window and fBar is not
		// deleted separately.
		AddChild(fBar);
	}

	BStatusBar* fBar;
};

class StatusBarDisplayTest : public GuiTest
{
protected:
	void SetUp() override
	{
		GuiTest::SetUp();
		fWindow = new StatusBarWindow();
		fWindow->Show();
	}

	void TearDown() override
	{
		// The window has to be gone before the base class deletes the application.
		fWindow->QuitAndWait();
		GuiTest::TearDown();
	}

	// Polls until one reading matches in every part, so a display caught halfway through an update
	// doesn't pass. The labels are fixed to those the window's constructor gives. The exact
	// comparison of filled works because 0, 0.25 and 1 have exact binary forms.
	bool Shows(const std::string& text, const std::string& trailingText, double filled)
	{
		return ktest::WaitFor([&] {
			displaytest::StatusBarShown shown;
			return displaytest::ReadStatusBar("Sending test", "TrackBar", &shown) &&
			       shown.label == "Sending:" && shown.trailingLabel == "bytes" &&
			       shown.text == text && shown.trailingText == trailingText &&
			       shown.filled == filled;
		});
	}

	StatusBarWindow* fWindow = nullptr;
};

TEST_F(StatusBarDisplayTest, ShowsTheTextsAndHowFarTheWorkIs)
{
	EXPECT_TRUE(Shows("", "", 0));
	ASSERT_TRUE(fWindow->Locked([&] {
		fWindow->fBar->SetMaxValue(4000);
		// 1000 of 4000 fills a quarter. The trailing text is simply what the caller passes and
		// isn't worked out from the value.
		fWindow->fBar->Update(1000, "Intro.wav", "1000");
	}));
	EXPECT_TRUE(Shows("Intro.wav", "1000", 0.25));
	// 1000 + 5000 = 6000 is held at 4000, which fills the bar; the null keeps "Intro.wav".
	ASSERT_TRUE(fWindow->Locked([&] { fWindow->fBar->Update(5000, nullptr, "4000"); }));
	EXPECT_TRUE(Shows("Intro.wav", "4000", 1));
	// With a maximum of 0 the filled part must read 0 rather than the result of dividing by zero,
	// and the texts stay.
	ASSERT_TRUE(fWindow->Locked([&] { fWindow->fBar->SetMaxValue(0); }));
	EXPECT_TRUE(Shows("Intro.wav", "4000", 0));

	int x = 0, y = 0, width = 0, height = 0;
	ASSERT_TRUE(displaytest::ViewGeometry("Sending test", "TrackBar", &x, &y, &width, &height));
	// BRect includes its right and bottom edges, so 10 to 289 is 280 wide and 10 to 49 is 40 high.
	EXPECT_EQ(std::vector<int>({x, y, width, height}), std::vector<int>({10, 10, 280, 40}));
}

} // namespace
