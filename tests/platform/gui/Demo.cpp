// Two windows on their own threads, an alert and a sorted column list,
// written against the kits alone. With --auto it drives itself through the
// display test driver and exits 0 when everything showed as expected;
// without, it waits for the user (scripts/screenshot runs it under Xvfb).

#include <Alert.h>
#include <Application.h>
#include <Button.h>
#include <ColumnListView.h>
#include <ColumnTypes.h>
#include <DisplayTest.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <String.h>
#include <StringView.h>
#include <View.h>
#include <Window.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{

constexpr uint32 kAddRow = FourCharCode("addr");
constexpr uint32 kShowAlert = FourCharCode("alrt");

class ListWindow : public BWindow
{
public:
	ListWindow() : BWindow(BRect(320, 60, 619, 299), "Demo: Track Listing", B_TITLED_WINDOW, 0)
	{
		BView* background = new BView(Bounds(), "WINDOW_INTERNAL", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		AddChild(background);
		fList = new BColumnListView(background->Bounds(), "Listing", B_FOLLOW_ALL_SIDES,
		                            B_WILL_DRAW, B_PLAIN_BORDER, true);
		background->AddChild(fList);
		float unit = be_plain_font->StringWidth("Name");
		fList->AddColumn(new BIntegerColumn("Track #", 2 * be_plain_font->StringWidth("Track #"),
		                                    2 * be_plain_font->StringWidth("XX"),
		                                    5 * be_plain_font->StringWidth("##"), B_ALIGN_CENTER),
		                 0);
		fList->AddColumn(
		    new BStringColumn("Name", 6 * unit, 2 * unit, 20 * unit, B_TRUNCATE_END, B_ALIGN_LEFT),
		    1);
		fList->AddColumn(new BStringColumn("Length", 2 * be_plain_font->StringWidth("Length"),
		                                   2 * be_plain_font->StringWidth("Length"),
		                                   2 * be_plain_font->StringWidth("XX:XX:XX"),
		                                   B_TRUNCATE_END, B_ALIGN_LEFT),
		                 2);
		fList->SetSortingEnabled(true);
		fList->SetSortColumn(fList->ColumnAt(0), false, true);
		Show();
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kAddRow) {
			BWindow::MessageReceived(message);
			return;
		}
		int16 track = 0;
		const char* name = "";
		const char* time = "";
		message->FindInt16("track", &track);
		message->FindString("name", &name);
		message->FindString("time", &time);
		BRow* row = new BRow(16);
		row->SetField(new BIntegerField(track), 0);
		row->SetField(new BStringField(name), 1);
		row->SetField(new BStringField(time), 2);
		fList->AddRow(row);
	}

	bool QuitRequested() override
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	BColumnListView* fList;
};

class ControlWindow : public BWindow
{
public:
	ControlWindow()
	    : BWindow(BRect(40, 60, 299, 159), "Demo: Controls", B_DOCUMENT_WINDOW, B_NOT_RESIZABLE)
	{
		BView* background = new BView(Bounds(), "WINDOW_INTERNAL", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
		background->SetViewColor(222, 219, 222);
		AddChild(background);
		background->AddChild(
		    new BButton(BRect(15, 15, 115, 45), "alert", "Show alert", new BMessage(kShowAlert)));
		fStatus = new BStringView(BRect(15, 60, 245, 75), "status", "Ready");
		background->AddChild(fStatus);
		Show();
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != kShowAlert) {
			BWindow::MessageReceived(message);
			return;
		}
		// Blocks this window's thread only; the list window carries on.
		int32 pressed = (new BAlert("Demo alert", "An alert <b>as typed</b>.", "Fine"))->Go();
		BString status("Alert answered: ");
		status << pressed;
		fStatus->SetText(status.String());
	}

	bool QuitRequested() override
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}

private:
	BStringView* fStatus;
};

// Hands rows to the list window out of order, as a background thread does.
status_t FeedRows(void* data)
{
	BMessenger* list = static_cast<BMessenger*>(data);
	const struct {
		int16 track;
		const char* name;
		const char* time;
	} rows[] = {{3, "Third", "4:01.20"}, {1, "First", "3:05.07"}, {2, "Second", "12:00.00"}};
	for (const auto& row : rows) {
		BMessage message(kAddRow);
		message.AddInt16("track", row.track);
		message.AddString("name", row.name);
		message.AddString("time", row.time);
		if (list->SendMessage(&message) != B_OK)
			break;
	}
	delete list;
	return 0;
}

int sFailures = 0;

void Check(bool ok, const char* what)
{
	if (!ok) {
		std::fprintf(stderr, "demo: %s failed\n", what);
		sFailures++;
	}
}

// Drives the demo as a user would, then closes it.
status_t Drive(void*)
{
	using namespace displaytest;
	Check(WaitForWindow("Demo: Controls") && WaitForWindow("Demo: Track Listing"), "windows");
	Check(ktest::WaitFor([] {
		      auto cells = ListCells("Demo: Track Listing", "Listing");
		      return cells.size() == 3 && cells[0][1] == "First" && cells[1][1] == "Second" &&
		             cells[2][1] == "Third";
	      }),
	      "sorted rows");
	Check(ClickButton("Demo: Controls", "alert"), "alert button");
	Check(WaitForWindow("Demo alert"), "alert shown");
	Check(AlertText("Demo alert") == "An alert <b>as typed</b>.", "alert text");
	Check(PressAlertButton("Demo alert", "Fine"), "alert pressed");
	Check(WaitForViewText("Demo: Controls", "status", "Alert answered: 0"), "alert answer");
	CloseWindow("Demo: Track Listing");
	return 0;
}

class DemoApplication : public BApplication
{
public:
	explicit DemoApplication(bool automatic)
	    : BApplication("application/x-vnd.Korvane-Demo"), fAutomatic(automatic)
	{
	}

	void ReadyToRun() override
	{
		new ControlWindow();
		ListWindow* list = new ListWindow();
		resume_thread(
		    spawn_thread(FeedRows, "Demo: Rows", B_NORMAL_PRIORITY, new BMessenger(list)));
		if (fAutomatic)
			fDriver = spawn_thread(Drive, "Demo: Driver", B_NORMAL_PRIORITY, nullptr),
			resume_thread(fDriver);
	}

	thread_id fDriver = -1;

private:
	bool fAutomatic;
};

} // namespace

int main(int argc, char** argv)
{
	bool automatic = argc > 1 && std::strcmp(argv[1], "--auto") == 0;
	std::string runtime;
	if (automatic) {
		// Run as a test: a runtime directory of its own (mode 0700).
		runtime = (std::filesystem::temp_directory_path() / "korvane-demo-XXXXXX").string();
		if (mkdtemp(runtime.data()) == nullptr)
			return 2;
		setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
	}
	DemoApplication* application = new DemoApplication(automatic);
	application->Run();
	if (application->fDriver > 0)
		wait_for_thread(application->fDriver, nullptr);
	delete application;
	if (!runtime.empty())
		std::filesystem::remove_all(runtime);
	return sFailures == 0 ? 0 : 1;
}
