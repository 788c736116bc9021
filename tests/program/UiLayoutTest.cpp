// How the windows are built: window titles, types and flags; every view's
// name, parent, frame, resizing mode, flags and colours once attached; the
// transport buttons, the menus, the listing's columns, the edit field; and
// the names and priorities of the program's own threads. Read from the live
// objects of a running program, under each window's lock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Box.h>
#include <Button.h>
#include <ColumnListView.h>
#include <ColumnTypes.h>
#include <Menu.h>
#include <Font.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <OS.h>
#include <StringView.h>
#include <TextControl.h>
#include <View.h>
#include <DisplayTest.h>

#include "MListWindow.h"
#include "MUpdateWindow.h"
#include "Messages.h"
#include "MApplication.h"
#include "MWindow.h"
#include "ProgramFixture.h"

namespace
{

const emu::EmuDisc kDisc = ktest::MakeDisc("0;Tape//", {{"One", 3, 5, 7}, {"Two", 4, 0, 1}});

// Colours as seen after the views were attached; unset means "not checked".
const rgb_color kPanel = {222, 219, 222, 0};
const rgb_color kPanelOpaque = {222, 219, 222, 255};
const rgb_color kClear = {0, 0, 0, 0};
const rgb_color kBlack = {0, 0, 0, 255};

struct ViewCase {
	const char* name;
	const char* parent; // "" for a child of the window
	BRect frame;
	uint32 resizing;
	uint32 flags;
	bool colours;
	rgb_color view, low, high;
};

// The main window is built from the default frame (30, 30, 295, 118):
// W = 265, H = 88.
const ViewCase kMainViews[] = {
    {"WINDOW_INTERNAL",
     "",
     BRect(0, 18, 265, 88),
     B_FOLLOW_ALL_SIDES,
     B_WILL_DRAW,
     false,
     {},
     {},
     {}},
    {"ControlView", "WINDOW_INTERNAL", BRect(0, 0, 265, 57), B_FOLLOW_ALL_SIDES, B_WILL_DRAW, true,
     kPanel, kPanel, kClear},
    {"StatusView", "WINDOW_INTERNAL", BRect(0, 57, 265, 70), B_FOLLOW_ALL_SIDES, B_WILL_DRAW, true,
     kPanel, kPanel, kClear},
    {"StatusView_Internal_Box", "StatusView", BRect(-2, 0, 265, 15), B_FOLLOW_LEFT | B_FOLLOW_TOP,
     B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, true, kPanelOpaque, kPanelOpaque, kBlack},
    // The strip the status view shows, so that descenders are not cut off.
    {"StatusView_Internal", "StatusView_Internal_Box", BRect(5, 0, 267, 13),
     B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW, true, kPanelOpaque, kPanelOpaque, kBlack},
};

// The listing window from (40, 40, 340, 440): 300 by 400.
const ViewCase kListViews[] = {
    {"WINDOW_INTERNAL",
     "",
     BRect(0, 0, 300, 400),
     B_FOLLOW_ALL_SIDES,
     B_WILL_DRAW,
     false,
     {},
     {},
     {}},
    {"Listing",
     "WINDOW_INTERNAL",
     BRect(0, 0, 300, 400),
     B_FOLLOW_ALL_SIDES,
     B_WILL_DRAW,
     false,
     {},
     {},
     {}},
};

// An edit window 250 by 54.
const ViewCase kEditViews[] = {
    {"UPDATE_WINDOW_INTERNAL", "", BRect(0, 0, 250, 54), B_FOLLOW_ALL_SIDES, B_WILL_DRAW, true,
     kPanel, kPanel, kClear},
    {"TITLE",
     "UPDATE_WINDOW_INTERNAL",
     BRect(10, 18, 240, 36),
     B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
     B_WILL_DRAW | B_NAVIGABLE,
     false,
     {},
     {},
     {}},
};

struct ButtonCase {
	const char* label;
	const char* action;
};

const ButtonCase kButtons[] = {
    {"|<<", "prev"}, {"<<", "rew"},  {"[]", "stop"},  {"||", "pause"},
    {"|>", "play"},  {">>", "ffor"}, {">>|", "next"},
};

std::string Describe(const BRect& r)
{
	return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
	       std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

std::string Describe(const rgb_color& c)
{
	return "(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " +
	       std::to_string(c.blue) + ", " + std::to_string(c.alpha) + ")";
}

// One line per view of the table: what the view tree holds, in the table's
// terms, so that a difference names the view and the property.
std::vector<std::string> Seen(BWindow* window, const ViewCase* cases, size_t count)
{
	std::vector<std::string> lines;
	for (size_t i = 0; i < count; i++) {
		const ViewCase& c = cases[i];
		BView* view = window->FindView(c.name);
		if (view == nullptr) {
			lines.push_back(std::string(c.name) + ": missing");
			continue;
		}
		// The window's own top view stands for the window.
		BView* parent = view->Parent();
		const bool top = parent == nullptr || parent->Parent() == nullptr;
		std::string line = std::string(c.name) + " in \"" + (top ? "" : parent->Name()) + "\" " +
		                   Describe(view->Frame()) + " mode " +
		                   std::to_string(view->ResizingMode()) + " flags " +
		                   std::to_string(view->Flags());
		if (c.colours)
			line += " view " + Describe(view->ViewColor()) + " low " + Describe(view->LowColor()) +
			        " high " + Describe(view->HighColor());
		lines.push_back(line);
	}
	return lines;
}

std::vector<std::string> Expected(const ViewCase* cases, size_t count)
{
	std::vector<std::string> lines;
	for (size_t i = 0; i < count; i++) {
		const ViewCase& c = cases[i];
		std::string line = std::string(c.name) + " in \"" + c.parent + "\" " + Describe(c.frame) +
		                   " mode " + std::to_string(c.resizing) + " flags " +
		                   std::to_string(c.flags);
		if (c.colours)
			line += " view " + Describe(c.view) + " low " + Describe(c.low) + " high " +
			        Describe(c.high);
		lines.push_back(line);
	}
	return lines;
}

struct WindowSeen {
	std::string title;
	window_type type = B_UNTYPED_WINDOW;
	uint32 flags = 0xffffffff;
	uint32 workspaces = 0xffffffff;
	std::vector<std::string> views;
};

WindowSeen Look(BWindow* window, const ViewCase* cases, size_t count)
{
	WindowSeen seen;
	seen.title = window->Title();
	seen.type = window->Type();
	seen.flags = window->Flags();
	seen.workspaces = window->Workspaces();
	seen.views = Seen(window, cases, count);
	return seen;
}

struct MenuItemSeen {
	std::string label;
	uint32 what = 0;
	char shortcut = 0;
	uint32 modifiers = 0;
	bool marked = false;
	bool operator==(const MenuItemSeen&) const = default;
};

void PrintTo(const MenuItemSeen& item, std::ostream* os)
{
	*os << item.label << " what " << item.what << " key " << static_cast<int>(item.shortcut)
	    << " modifiers " << item.modifiers << (item.marked ? " marked" : "");
}

struct MenuSeen {
	std::string label;
	menu_layout layout = B_ITEMS_IN_ROW;
	std::vector<MenuItemSeen> items;
};

struct ColumnSeen {
	std::string title;
	float width, minWidth, maxWidth;
	int32 truncation;
	alignment align;
	int32 field;
};

struct ColumnCase {
	const char* title;
	float width, minWidth, maxWidth;
	int32 truncation;
	alignment align;
};

// Widths in the plain font, which exists only while the program runs.
std::vector<ColumnCase> ExpectedColumns()
{
	const BFont* font = be_plain_font;
	return {
	    {"Track #", 2 * font->StringWidth("Track #"), 2 * font->StringWidth("XX"),
	     5 * font->StringWidth("##"), -1, B_ALIGN_CENTER},
	    {"Name", 10 * font->StringWidth("Name"), 2 * font->StringWidth("Name"),
	     20 * font->StringWidth("Name"), B_TRUNCATE_END, B_ALIGN_LEFT},
	    {"Length", 2 * font->StringWidth("Length"), 2 * font->StringWidth("Length"),
	     2 * font->StringWidth("XX:XX:XX"), B_TRUNCATE_END, B_ALIGN_LEFT},
	};
}

TEST(Layout, WindowsViewsMenusAndControlsAreBuiltAsTheyShouldBe)
{
	WindowSeen main, list, disc, track;
	std::vector<std::string> buttons;
	std::string menuBarName;
	BRect menuBarFrame;
	menu_layout barLayout = B_ITEMS_IN_COLUMN;
	std::vector<MenuSeen> menus;
	std::vector<ColumnSeen> columns;
	std::vector<ColumnCase> kColumns;
	border_style listBorder = B_NO_BORDER, boxBorder = B_NO_BORDER;
	bool sorted = false, ascending = false;
	int32 sortColumns = 0;
	std::string sortTitle;
	uint32 invocation = 0;
	std::string statusText;
	struct EditField {
		std::string label, text;
		float divider = 0, expectedDivider = -1;
	} discField, trackField;

	ktest::Run run =
	    ktest::RunKorvane(kDisc, true, [&](emu::Recorder&, ktest::OutputCapture& capture) {
		    ktest::WaitFor([&] {
			    return capture.Stdout().find("MakeList:\tDone - Returning\n") != std::string::npos;
		    });
		    MWindow* control = KorvaneApp()->GetControl();
		    if (control->Lock()) {
			    main = Look(control, kMainViews, std::size(kMainViews));
			    for (int k = 0; k < 7; k++) {
				    BButton* button = dynamic_cast<BButton*>(control->FindView(kButtons[k].action));
				    if (button == nullptr) {
					    buttons.push_back(std::string(kButtons[k].action) + ": missing");
					    continue;
				    }
				    const char* change = "";
				    button->Message()->FindString("change", &change);
				    buttons.push_back(std::string(button->Label()) + " " + button->Name() + " in " +
				                      button->Parent()->Name() + " " + Describe(button->Frame()) +
				                      " mode " + std::to_string(button->ResizingMode()) +
				                      " flags " + std::to_string(button->Flags()) + " what " +
				                      std::to_string(button->Message()->what) + " change " +
				                      change);
			    }
			    if (auto* box = dynamic_cast<BBox*>(control->FindView("StatusView_Internal_Box")))
				    boxBorder = box->Border();
			    if (auto* text =
			            dynamic_cast<BStringView*>(control->FindView("StatusView_Internal")))
				    statusText = text->Text();
			    if (auto* bar = dynamic_cast<BMenuBar*>(control->FindView("MenuBar"))) {
				    menuBarName = bar->Name();
				    menuBarFrame = bar->Frame();
				    barLayout = bar->Layout();
				    for (int32 i = 0; i < bar->CountItems(); i++) {
					    BMenu* menu = bar->ItemAt(i)->Submenu();
					    if (menu == nullptr)
						    continue;
					    MenuSeen seen{bar->ItemAt(i)->Label(), menu->Layout(), {}};
					    for (int32 j = 0; j < menu->CountItems(); j++) {
						    BMenuItem* item = menu->ItemAt(j);
						    MenuItemSeen s;
						    s.label = item->Label();
						    s.what = item->Message() != nullptr ? item->Message()->what : 0;
						    s.shortcut = item->Shortcut(&s.modifiers);
						    s.marked = item->IsMarked();
						    seen.items.push_back(s);
					    }
					    menus.push_back(seen);
				    }
			    }
			    control->Unlock();
		    }

		    MListWindow* listing = KorvaneApp()->GetListWindow();
		    if (listing != nullptr && listing->Lock()) {
			    list = Look(listing, kListViews, std::size(kListViews));
			    kColumns = ExpectedColumns();
			    if (auto* view = dynamic_cast<BColumnListView*>(listing->FindView("Listing"))) {
				    listBorder = view->Border();
				    sorted = view->SortingEnabled();
				    sortColumns = view->CountSortColumns();
				    if (BColumn* sort = view->SortColumnAt(0, &ascending))
					    sortTitle = sort->Title();
				    invocation =
				        view->InvocationMessage() != nullptr ? view->InvocationMessage()->what : 0;
				    for (int32 i = 0; i < view->CountColumns(); i++) {
					    BColumn* c = view->ColumnAt(i);
					    columns.push_back({c->Title(), c->Width(), c->MinWidth(), c->MaxWidth(),
					                       c->Truncation(), c->Alignment(), c->LogicalFieldNum()});
				    }
			    }
			    listing->Unlock();
		    }

		    // The edit windows, built as the application builds them, for the
		    // disc and for a track.
		    for (bool isTrack : {false, true}) {
			    BMessage open(M_UPDATE_OPEN);
			    open.AddString("title", isTrack ? "One" : "Tape");
			    if (isTrack)
				    open.AddInt16("track", 5);
			    open.AddBool("isTrack", isTrack);
			    MUpdateWindow* edit = new MUpdateWindow(BRect(130, 80, 380, 134), &open, isTrack);
			    if (edit->Lock()) {
				    (isTrack ? track : disc) = Look(edit, kEditViews, std::size(kEditViews));
				    EditField& field = isTrack ? trackField : discField;
				    if (auto* text = dynamic_cast<BTextControl*>(edit->FindView("TITLE"))) {
					    field.label = text->Label();
					    field.text = text->Text();
					    field.divider = text->Divider();
				    }
				    if (BView* internal = edit->FindView("UPDATE_WINDOW_INTERNAL"))
					    field.expectedDivider = internal->StringWidth("Track Title") + 10;
				    edit->Unlock();
			    }
			    ktest::CloseWindow(edit);
		    }
	    });

	EXPECT_EQ(run.result, 0);

	EXPECT_EQ(main.title, "Korvane: Tape");
	EXPECT_EQ(main.type, B_DOCUMENT_WINDOW);
	EXPECT_EQ(main.flags, static_cast<uint32>(B_NOT_RESIZABLE));
	EXPECT_EQ(main.workspaces, static_cast<uint32>(B_CURRENT_WORKSPACE));
	EXPECT_EQ(main.views, Expected(kMainViews, std::size(kMainViews)));
	EXPECT_EQ(boxBorder, B_FANCY_BORDER);
	EXPECT_EQ(statusText, "Waiting...");

	// Buttons: 30 wide, 5 apart, 15 from the edges of the 57-high control view.
	std::vector<std::string> expectedButtons;
	for (int k = 0; k < 7; k++)
		expectedButtons.push_back(std::string(kButtons[k].label) + " " + kButtons[k].action +
		                          " in ControlView " +
		                          Describe(BRect(15 + 35 * k, 15, 45 + 35 * k, 42)) + " mode " +
		                          std::to_string(B_FOLLOW_LEFT | B_FOLLOW_TOP) + " flags " +
		                          std::to_string(B_WILL_DRAW | B_NAVIGABLE) + " what " +
		                          std::to_string(M_CONTROL) + " change " + kButtons[k].action);
	EXPECT_EQ(buttons, expectedButtons);

	EXPECT_EQ(menuBarName, "MenuBar");
	EXPECT_FLOAT_EQ(menuBarFrame.left, 0);
	EXPECT_FLOAT_EQ(menuBarFrame.top, 0);
	EXPECT_EQ(barLayout, B_ITEMS_IN_ROW);
	ASSERT_EQ(menus.size(), 3u);
	EXPECT_EQ(menus[0].label, "Windows");
	EXPECT_EQ(menus[0].layout, B_ITEMS_IN_COLUMN);
	EXPECT_EQ(menus[0].items,
	          (std::vector<MenuItemSeen>{{"Disc Name", M_UPDATE_OPEN, 'N', B_COMMAND_KEY, false},
	                                     {"Disc Listing", M_LIST_OPEN, 'O', B_COMMAND_KEY, false},
	                                     {"Disc Info", M_INFO_OPEN, 'I', B_COMMAND_KEY, false}}));
	EXPECT_EQ(menus[1].label, "Preferences");
	EXPECT_EQ(menus[1].layout, B_ITEMS_IN_COLUMN);
	EXPECT_EQ(menus[1].items, (std::vector<MenuItemSeen>{
	                              {"Open track listing at start", M_PREF_OPEN_LIST, 0, 0, true},
	                              {"Save window positions", M_PREF_SAVE_WINDOWS, 0, 0, true}}));
	EXPECT_EQ(menus[2].label, "Disc");
	EXPECT_EQ(menus[2].layout, B_ITEMS_IN_COLUMN);
	EXPECT_EQ(menus[2].items, (std::vector<MenuItemSeen>{
	                              {"Add Tracks\u2026", M_DISC_ADD_TRACKS, 0, 0, false},
	                              {"Delete Track", M_DISC_DELETE, 0, 0, false},
	                              {"Move Track Up", M_DISC_MOVE_UP, 0, 0, false},
	                              {"Move Track Down", M_DISC_MOVE_DOWN, 0, 0, false},
	                              {"New Group From Selection", M_DISC_NEW_GROUP, 0, 0, false},
	                              {"Rename Group", M_DISC_RENAME_GROUP, 0, 0, false},
	                              {"Remove Group", M_DISC_REMOVE_GROUP, 0, 0, false},
	                              {"Erase Disc", M_DISC_ERASE, 0, 0, false}}));

	EXPECT_EQ(list.title, "Korvane: Track Listing");
	EXPECT_EQ(list.type, B_TITLED_WINDOW);
	EXPECT_EQ(list.flags, 0u);
	EXPECT_EQ(list.workspaces, static_cast<uint32>(B_CURRENT_WORKSPACE));
	EXPECT_EQ(list.views, Expected(kListViews, std::size(kListViews)));
	EXPECT_EQ(listBorder, B_PLAIN_BORDER);
	EXPECT_TRUE(sorted);
	EXPECT_EQ(sortColumns, 1);
	EXPECT_EQ(sortTitle, "Track #");
	EXPECT_TRUE(ascending);
	EXPECT_EQ(invocation, static_cast<uint32>(M_LIST_INVOKE));
	ASSERT_EQ(columns.size(), 3u);
	ASSERT_EQ(kColumns.size(), 3u);
	for (int i = 0; i < 3; i++) {
		SCOPED_TRACE(kColumns[i].title);
		EXPECT_EQ(columns[i].title, kColumns[i].title);
		EXPECT_FLOAT_EQ(columns[i].width, kColumns[i].width);
		EXPECT_FLOAT_EQ(columns[i].minWidth, kColumns[i].minWidth);
		EXPECT_FLOAT_EQ(columns[i].maxWidth, kColumns[i].maxWidth);
		EXPECT_EQ(columns[i].truncation, kColumns[i].truncation);
		EXPECT_EQ(columns[i].align, kColumns[i].align);
		EXPECT_EQ(columns[i].field, i);
	}

	const struct {
		const WindowSeen& window;
		const EditField& field;
		const char* title;
		const char* label;
		const char* text;
	} kEdits[] = {
	    {disc, discField, "Korvane: Edit  Disc", "Disc Title", "Tape"},
	    {track, trackField, "Korvane: Edit Track 5", "Track Title", "One"},
	};
	for (const auto& e : kEdits) {
		SCOPED_TRACE(e.title);
		EXPECT_EQ(e.window.title, e.title);
		EXPECT_EQ(e.window.type, B_TITLED_WINDOW);
		EXPECT_EQ(e.window.flags, 0u);
		EXPECT_EQ(e.window.views, Expected(kEditViews, std::size(kEditViews)));
		EXPECT_EQ(e.field.label, e.label);
		EXPECT_EQ(e.field.text, e.text);
		// Both kinds put the field where the longer label needs it.
		EXPECT_FLOAT_EQ(e.field.divider, e.field.expectedDivider);
	}
}

struct ThreadSeen {
	bool found = false;
	std::string name;
	int32 priority = -1;
};

ThreadSeen LookUpThread(const char* name)
{
	ThreadSeen seen;
	thread_id id = find_thread(name);
	thread_info info;
	if (id > 0 && get_thread_info(id, &info) == B_OK) {
		seen.found = true;
		seen.name = info.name;
		seen.priority = info.priority;
	}
	return seen;
}

TEST(Layout, PollerAndListingThreadsRunUnderTheirNamesAtNormalPriority)
{
	ThreadSeen poller, listing;
	ktest::Run run =
	    ktest::RunKorvane(kDisc, false, [&](emu::Recorder&, ktest::OutputCapture& capture) {
		    ktest::WaitFor([&] {
			    return capture.Stdout().find("PollMD:\t\tCurrent Track:") != std::string::npos;
		    });
		    poller = LookUpThread("Korvane: MD Poller");
		    // The listing thread ends by setting the main window's status;
		    // while this thread holds that window's lock it cannot end.
		    MWindow* control = KorvaneApp()->GetControl();
		    if (control->Lock()) {
			    KorvaneApp()->NewListWindow();
			    listing = LookUpThread("Korvane: Track Listing");
			    control->Unlock();
		    }
		    ktest::WaitFor([&] {
			    return capture.Stdout().find("MakeList:\tDone - Returning\n") != std::string::npos;
		    });
	    });

	EXPECT_EQ(run.result, 0);
	EXPECT_TRUE(poller.found);
	EXPECT_EQ(poller.name, "Korvane: MD Poller");
	EXPECT_EQ(poller.priority, B_NORMAL_PRIORITY);
	EXPECT_TRUE(listing.found);
	EXPECT_EQ(listing.name, "Korvane: Track Listing");
	EXPECT_EQ(listing.priority, B_NORMAL_PRIORITY);
}

} // namespace
