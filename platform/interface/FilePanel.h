#ifndef KORVANE_PLATFORM_FILE_PANEL_H
#define KORVANE_PLATFORM_FILE_PANEL_H

#include <Message.h>
#include <Messenger.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

enum file_panel_mode { B_OPEN_PANEL };

// A window for choosing files to open, drawn by Qt's own file dialog (the
// same under every desktop, and worked by typing a path into its name
// field). Choosing files sends a copy of the panel's message (by default
// B_REFS_RECEIVED) to the target with "refs" string, repeated, each chosen
// file's absolute path, in the byte order of the paths; closing it without a choice sends B_CANCEL
// with "old_what" int32, the panel message's code. The panel hides when done and may be shown
// again; it keeps the folder the user went to. Any thread may use a panel, one at a time.
class BFilePanel
{
public:
	// Without a target (here or from SetTarget) the panel tells no one. A
	// null directory is the current one.
	BFilePanel(file_panel_mode mode = B_OPEN_PANEL, BMessenger* target = nullptr,
	           const char* directory = nullptr, bool allowMultipleSelection = true,
	           BMessage* message = nullptr);
	virtual ~BFilePanel();

	void Show();
	// Closes the panel as its close box does: B_CANCEL goes to the target.
	void Hide();
	// Shown and not yet done with.
	bool IsShowing() const;

	void SetTarget(BMessenger target);
	// Copies message; null is B_REFS_RECEIVED.
	void SetMessage(BMessage* message);
	// Takes effect at the next Show.
	void SetPanelDirectory(const char* directory);
	void SetTitle(const char* title);
	const char* Title() const { return fTitle.c_str(); }
	// Lists only files whose names end in "." and one of extensions (in any
	// case), under description; no extensions lists every file. Folders are
	// always listed.
	void SetExtensionFilter(const char* description, const std::vector<std::string>& extensions);

	BFilePanel(const BFilePanel&) = delete;
	BFilePanel& operator=(const BFilePanel&) = delete;

private:
	uint64 fToken;
	BMessenger fTarget;
	BMessage fMessage;
	std::string fDirectory;
	std::string fTitle = "Open";
	std::string fFilterDescription;
	std::vector<std::string> fExtensions;
	bool fMultiple;
	bool fDirectoryChanged = false;
	std::shared_ptr<std::atomic<bool>> fShowing;
};

#endif
