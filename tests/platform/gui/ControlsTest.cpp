#include "GuiFixture.h"

#include <Alert.h>
#include <Button.h>
#include <DisplayInternal.h>
#include <DisplayTest.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <StringView.h>
#include <View.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <thread>

namespace
{

constexpr uint32 kControl = FourCharCode("ctrl");
constexpr uint32 kDiscName = FourCharCode("dnam");
constexpr uint32 kListing = FourCharCode("list");
constexpr uint32 kPreference = FourCharCode("pref");

class ControlWindow : public RecordingWindow
{
public:
	explicit ControlWindow(const char* title) : RecordingWindow(BRect(50, 50, 319, 149), title)
	{
		fBar = new BMenuBar(BRect(0, 0, Bounds().Width(), 18), "MenuBar");
		AddChild(fBar);
		BMenu* windows = new BMenu("Windows");
		fBar->AddItem(windows);
		windows->AddItem(new BMenuItem("Disc Name", new BMessage(kDiscName), 'N', B_COMMAND_KEY));
		windows->AddItem(new BMenuItem("Tom & Jerry", new BMessage(kListing)));
		BMenu* preferences = new BMenu("Preferences");
		fBar->AddItem(preferences);
		fPreference = new BMenuItem("Save window positions", new BMessage(kPreference));
		preferences->AddItem(fPreference);
		fPreference->SetMarked(true);

		BView* background = new BView(BRect(0, 18, Bounds().Width(), Bounds().Height()),
		                              "WINDOW_INTERNAL", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		AddChild(background);
		const char* names[] = {"prev", "play"};
		const char* labels[] = {"|<<", "R&B"};
		for (int k = 0; k < 2; k++) {
			BMessage* message = new BMessage(kControl);
			message->AddString("change", names[k]);
			background->AddChild(new BButton(BRect(15 + 35 * k, 15, 45 + 35 * k, 45), names[k],
			                                 labels[k], message, B_FOLLOW_LEFT | B_FOLLOW_TOP,
			                                 B_WILL_DRAW | B_NAVIGABLE));
		}
		background->AddChild(
		    new BStringView(BRect(5, 55, 200, 68), "StatusView_Internal", "<i>Korvane: Ready</i>"));
	}

	BMenuBar* fBar;
	BMenuItem* fPreference;
};

class ControlsTest : public GuiTest
{
protected:
	void TearDown() override
	{
		if (fWindow != nullptr)
			fWindow->QuitAndWait();
		GuiTest::TearDown();
	}

	ControlWindow* Open(const char* title)
	{
		fWindow = new ControlWindow(title);
		fWindow->Show();
		return fWindow;
	}

	ControlWindow* fWindow = nullptr;
};

TEST_F(ControlsTest, ClickingAButtonPostsACopyOfItsMessageToTheWindow)
{
	Open("Buttons");
	ASSERT_TRUE(displaytest::ClickButton("Buttons", "play"));
	BMessage message;
	ASSERT_TRUE(fWindow->WaitForMessage(kControl, &message));
	const char* change = nullptr;
	ASSERT_EQ(message.FindString("change", &change), B_OK);
	EXPECT_STREQ(change, "play");

	// By label, and again: the button keeps its own message.
	ASSERT_TRUE(displaytest::ClickButton("Buttons", "|<<"));
	ASSERT_TRUE(displaytest::ClickButton("Buttons", "play"));
	EXPECT_TRUE(ktest::WaitFor([&] { return fWindow->CountMessages(kControl) == 3; }));
}

TEST_F(ControlsTest, MenuItemsDeliverTheirMessagesByClickAndShortcut)
{
	Open("Menus");
	ASSERT_TRUE(displaytest::ChooseMenuItem("Menus", "Windows", "Tom & Jerry"));
	EXPECT_TRUE(fWindow->WaitForMessage(kListing));

	ASSERT_TRUE(displaytest::PressKey("Menus", 'n', B_COMMAND_KEY));
	EXPECT_TRUE(fWindow->WaitForMessage(kDiscName));
	EXPECT_EQ(fWindow->CountMessages(kListing), 1);
}

TEST_F(ControlsTest, MarksAreTheProgramsToChange)
{
	Open("Marks");
	ASSERT_TRUE(ktest::WaitFor(
	    [&] { return displaytest::IsMenuItemMarked("Marks", "Save window positions"); }));

	// Choosing the item tells the window; the mark stays until it changes it.
	ASSERT_TRUE(displaytest::ChooseMenuItem("Marks", "Preferences", "Save window positions"));
	ASSERT_TRUE(fWindow->WaitForMessage(kPreference));
	displaytest::Sync();
	EXPECT_TRUE(displaytest::IsMenuItemMarked("Marks", "Save window positions"));

	ASSERT_TRUE(fWindow->Locked([&] {
		BMenuItem* item = fWindow->fBar->FindItem(kPreference);
		ASSERT_EQ(item, fWindow->fPreference);
		item->SetMarked(!item->IsMarked());
	}));
	EXPECT_TRUE(ktest::WaitFor(
	    [&] { return !displaytest::IsMenuItemMarked("Marks", "Save window positions"); }));
}

TEST_F(ControlsTest, TextsShowAsTypedNeverAsMarkup)
{
	const char* title = "<b>x</b> [*] & y";
	Open(title);
	ASSERT_TRUE(displaytest::WaitForWindow(title));
	EXPECT_EQ(displaytest::ShownTitle(title), title);
	EXPECT_EQ(displaytest::ViewText(title, "StatusView_Internal"), "<i>Korvane: Ready</i>");
	EXPECT_EQ(displaytest::ViewText(title, "play"), "R&B");
	EXPECT_EQ(displaytest::MenuItemLabels(title, "Windows"),
	          (std::vector<std::string>{"Disc Name", "Tom & Jerry"}));

	// And Qt is told so: no rich text, no mnemonic.
	Qt::TextFormat format = Qt::RichText;
	QString buttonText;
	display::Call([&] {
		for (QWidget* window : QApplication::topLevelWidgets()) {
			if (auto* label = window->findChild<QLabel*>("StatusView_Internal"))
				format = label->textFormat();
			if (auto* button = window->findChild<QPushButton*>("play"))
				buttonText = button->text();
		}
	});
	EXPECT_EQ(format, Qt::PlainText);
	EXPECT_EQ(buttonText, QStringLiteral("R&&B"));
}

TEST_F(ControlsTest, AlertGoReturnsThePressedButtonAndNeedsNoMessageLoop)
{
	struct Case {
		const char* buttons[3];
		const char* press;
		int32 expected;
	};
	const Case cases[] = {{{"Bummer", nullptr, nullptr}, "Bummer", 0},
	                      {{"One", "Two", "Three"}, "Two", 1}};
	for (const Case& c : cases) {
		std::thread presser([&] { displaytest::PressAlertButton("Error", c.press); });
		BAlert* alert = new BAlert("Error", "<b>No device</b>", c.buttons[0], c.buttons[1],
		                           c.buttons[2], B_WIDTH_AS_USUAL, B_INFO_ALERT);
		// Go runs on this thread, which runs no message loop.
		EXPECT_EQ(alert->Go(), c.expected) << c.press;
		presser.join();
	}
	EXPECT_FALSE(displaytest::HasWindow("Error"));
}

TEST_F(ControlsTest, AlertTextIsPlain)
{
	std::string shown;
	std::thread presser([&] {
		displaytest::WaitForWindow("Error");
		shown = displaytest::AlertText("Error");
		displaytest::PressAlertButton("Error", "Bummer");
	});
	(new BAlert("Error", "<b>No device</b> & more", "Bummer"))->Go();
	presser.join();
	EXPECT_EQ(shown, "<b>No device</b> & more");
}

// A program that is ending closes the alert it waits in, and none shows
// after.
TEST_F(ControlsTest, CloseAllEndsTheWaitingAlertAndEveryLaterOne)
{
	bool shown = false;
	std::thread closer([&] {
		shown = displaytest::WaitForWindow("Error");
		BAlert::CloseAll();
	});
	EXPECT_EQ((new BAlert("Error", "No device", "Bummer"))->Go(), -1);
	closer.join();
	EXPECT_TRUE(shown);
	EXPECT_EQ((new BAlert("Error", "Later", "Bummer"))->Go(), -1);
	displaytest::Sync();
	EXPECT_FALSE(displaytest::HasWindow("Error"));
}

} // namespace
