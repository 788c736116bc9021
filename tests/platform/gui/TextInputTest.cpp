/*
 * Exercises text editing at two levels. The parameterised cases call KeyDown directly on a
 * BTextView that is in no window, then compare text and caret. The fixture tests put a
 * BTextControl in a shown window and send input through the display helpers, so each key passes
 * the KeyRecorder filter before the text view edits. The recorder's lists are shared by the
 * window's thread and the test, which waits for Enter before it compares them.
 */
#include "GuiFixture.h"

#include <DisplayTest.h>
#include <MessageFilter.h>
#include <TextControl.h>
#include <TextView.h>
#include <View.h>

#include <mutex>
#include <string>
#include <vector>

namespace
{

struct EditCase {
	const char* name;
	const char* text;
	// Selection and caret offsets count bytes, not characters: in "a\xc3\xa9" the end of the text
	// is 3, though it holds two characters.
	int32 selStart;
	int32 selEnd;
	std::vector<std::string> keys;
	const char* expected;
	int32 caret;
};

class KeyEditTest : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(KeyEditTest, KeyDownEditsTextAndCaret)
{
	const EditCase& c = GetParam();
	BTextView view(BRect(0, 0, 99, 17), "text", BRect(0, 0, 99, 17), B_FOLLOW_NONE, 0);
	view.SetText(c.text);
	view.Select(c.selStart, c.selEnd);
	// Each string goes in as one key with its full byte count. The three bytes of "\xe2\x82\xac"
	// are a single key, and the "1" after it leaves the caret at 4.
	for (const std::string& key : c.keys)
		view.KeyDown(key.c_str(), static_cast<int32>(key.size()));
	// No case expects -1, so a selection that is never filled in fails the comparison.
	int32 start = -1;
	int32 end = -1;
	view.GetSelection(&start, &end);
	EXPECT_STREQ(view.Text(), c.expected);
	EXPECT_EQ(start, c.caret);
	EXPECT_EQ(end, c.caret);
}

// In ArrowStepsOverCharacter the right arrow moves the caret from 1 to 3, past both bytes of the
// character, and Backspace then removes both, leaving "ab" with the caret at 1. Literals are split
// after an escape such as \xa9 because a following "b" would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyEditTest,
    ::testing::Values(EditCase{"TypedAtEnd", "abc", 3, 3, {"d"}, "abcd", 4},
                      EditCase{"BackspaceAtStart", "abc", 0, 0, {"\x08"}, "abc", 0},
                      EditCase{
                          "BackspaceRemovesWholeCharacter", "a\xc3\xa9", 3, 3, {"\x08"}, "a", 1},
                      EditCase{"ArrowStepsOverCharacter",
                               "a\xc3\xa9"
                               "b",
                               1,
                               1,
                               {"\x1d", "\x08"},
                               "ab",
                               1},
                      EditCase{"TypingReplacesSelection", "hello", 1, 4, {"X"}, "hXo", 2},
                      EditCase{"DeleteAfterCaret", "abc", 1, 1, {"\x7f"}, "ac", 1},
                      EditCase{"EnterTypesNothing", "abc", 3, 3, {"\n"}, "abc", 3},
                      EditCase{"EndThenType", "abc", 0, 0, {"\x04", "!"}, "abc!", 4},
                      EditCase{"MultiByteTyped",
                               "",
                               0,
                               0,
                               {"\xe2\x82\xac", "1"},
                               "\xe2\x82\xac"
                               "1",
                               4}),
    [](const ::testing::TestParamInfo<EditCase>& param) { return param.param.name; });

// Records every key the text view gets and, at Enter, the text as it stands;
// Enter itself goes no further, as a program's Enter filter does.
class KeyRecorder : public BMessageFilter
{
public:
	// The filter accepts any delivery and any source, so Filter itself has to pick out the
	// key-down messages.
	explicit KeyRecorder(BTextView* view)
	    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE), fView(view)
	{
	}

	filter_result Filter(BMessage* message, BHandler**) override
	{
		if (message->what != B_KEY_DOWN)
			return B_DISPATCH_MESSAGE;
		const char* bytes = "";
		message->FindString("bytes", &bytes);
		// Filter runs in the window's thread while the test reads from its own. One guard covers
		// both lists, so whoever sees a text in fTextAtEnter also finds that Enter in fKeys.
		std::lock_guard<std::mutex> guard(fLock);
		fKeys.push_back(bytes);
		if (bytes[0] != '\n')
			return B_DISPATCH_MESSAGE;
		// A filter runs before the view handles the message, so this text holds the effect of the
		// keys before Enter and nothing of Enter itself.
		fTextAtEnter.push_back(fView->Text());
		return B_SKIP_MESSAGE;
	}

	// Returns a copy made under the lock, so the caller can compare it while further keys are
	// being recorded.
	std::vector<std::string> Keys()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fKeys;
	}

	std::vector<std::string> TextsAtEnter()
	{
		std::lock_guard<std::mutex> guard(fLock);
		return fTextAtEnter;
	}

private:
	BTextView* fView;
	std::mutex fLock;
	std::vector<std::string> fKeys;
	std::vector<std::string> fTextAtEnter;
};

class TextControlTest : public GuiTest
{
protected:
	// Show comes last because it starts the window's thread: until then views and filter can be
	// attached without locking, and no key can arrive before the recorder is in place.
	void SetUp() override
	{
		GuiTest::SetUp();
		fWindow = new RecordingWindow(BRect(100, 100, 349, 159), "Edit test");
		BView* background =
		    new BView(fWindow->Bounds(), "background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		fWindow->AddChild(background);
		fControl = new BTextControl(BRect(10, 18, 240, 36), "TITLE", "Track Title", "", nullptr,
		                            B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
		fRecorder = new KeyRecorder(fControl->TextView());
		fControl->TextView()->AddFilter(fRecorder);
		background->AddChild(fControl);
		fControl->MakeFocus(true);
		fWindow->Show();
	}

	void TearDown() override
	{
		fWindow->QuitAndWait();
		GuiTest::TearDown();
	}

	// These pointers are borrowed. The window deletes itself when it quits and takes its views
	// along, so none of them may be used after TearDown.
	RecordingWindow* fWindow = nullptr;
	BTextControl* fControl = nullptr;
	KeyRecorder* fRecorder = nullptr;
};

TEST_F(TextControlTest, KeysArriveInOrderAndEnterSeesTheWholeText)
{
	const std::string typed = "H\xc3\xa9llo <b>x</b>";
	ASSERT_TRUE(displaytest::TypeText("Edit test", typed));
	ASSERT_TRUE(displaytest::PressKey("Edit test", B_RETURN));
	// Keys arrive asynchronously. Enter was sent last, so once its text is recorded the keys
	// before it are in the list too. The fourteen characters typed give fourteen entries, the
	// two-byte one included, and Enter makes fifteen.
	ASSERT_TRUE(ktest::WaitFor([&] { return !fRecorder->TextsAtEnter().empty(); }));

	std::vector<std::string> expectedKeys = {"H", "\xc3\xa9", "l", "l", "o", " ", "<", "b",
	                                         ">", "x",        "<", "/", "b", ">", "\n"};
	EXPECT_EQ(fRecorder->Keys(), expectedKeys);
	EXPECT_EQ(fRecorder->TextsAtEnter(), std::vector<std::string>{typed});
	EXPECT_EQ(displaytest::ViewText("Edit test", "_input_"), typed);
}

TEST_F(TextControlTest, EditingKeysWorkThroughTheWidgetAndModifiersAloneAreNoKeys)
{
	ASSERT_TRUE(displaytest::TypeText("Edit test", "abc"));
	ASSERT_TRUE(displaytest::PressModifier("Edit test", B_SHIFT_KEY));
	ASSERT_TRUE(displaytest::PressKey("Edit test", B_LEFT_ARROW));
	ASSERT_TRUE(displaytest::PressKey("Edit test", B_BACKSPACE));
	ASSERT_TRUE(displaytest::PressKey("Edit test", 'A', B_SHIFT_KEY));
	ASSERT_TRUE(displaytest::PressKey("Edit test", B_RETURN));
	ASSERT_TRUE(ktest::WaitFor([&] { return !fRecorder->TextsAtEnter().empty(); }));

	// Left arrow puts the caret at 2 in "abc", Backspace leaves "ac" with the caret at 1, and the
	// shifted key inserts "A" there. Three letters, arrow, Backspace, "A" and Enter make seven
	// keys; Shift alone adds none.
	EXPECT_EQ(fRecorder->TextsAtEnter(), std::vector<std::string>{"aAc"});
	EXPECT_EQ(fRecorder->Keys().size(), 7u);
	EXPECT_TRUE(displaytest::WaitForViewText("Edit test", "_input_", "aAc"));
	EXPECT_EQ(displaytest::FocusedView("Edit test"), "_input_");
}

TEST_F(TextControlTest, LabelAndDividerShowInTheWidget)
{
	float divider = 0;
	// The window's thread is already running, so its views are changed under the window's lock.
	ASSERT_TRUE(fWindow->Locked([&] {
		divider = fControl->StringWidth("Track Title") + 10;
		fControl->SetDivider(divider);
		fControl->SetText("Side A");
	}));
	EXPECT_TRUE(displaytest::WaitForViewText("Edit test", "TITLE", "Track Title"));
	EXPECT_TRUE(displaytest::WaitForViewText("Edit test", "_input_", "Side A"));
	int x = 0, y = 0, width = 0, height = 0;
	// The input view starts at the control's left edge, 10, plus the divider rounded to a whole
	// pixel: a divider of 70.6 would give 81.
	ASSERT_TRUE(ktest::WaitFor([&] {
		return displaytest::ViewGeometry("Edit test", "_input_", &x, &y, &width, &height) &&
		       x == 10 + static_cast<int>(divider + 0.5f);
	}));
	EXPECT_EQ(y, 18);
	// The control's right edge, 240, is the last pixel inside it, so left plus width comes to 241.
	EXPECT_EQ(x + width, 241);
}

} // namespace
