#ifndef KORVANE_PLATFORM_FILE_PANEL_DISPLAY_H
#define KORVANE_PLATFORM_FILE_PANEL_DISPLAY_H

#include "Display.h"

#include <Message.h>
#include <Messenger.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// The display side of a BFilePanel: a FilePanelDialog, made at the first
// Show and kept until the panel is gone.
namespace display
{

struct FilePanelSpec {
	std::string title;
	// Empty: stay where the dialog is (the current folder at first).
	std::string directory;
	std::string filterDescription;
	std::vector<std::string> extensions;
	bool multiple = true;
};

// Shows the panel's dialog. A choice sends a copy of message with "refs"
// to target, a close without one B_CANCEL; either clears showing.
void ShowFilePanel(Token token, const FilePanelSpec& spec, const BMessenger& target,
                   const BMessage& message, std::shared_ptr<std::atomic<bool>> showing);
// Closes a shown dialog without a choice.
void HideFilePanel(Token token);
void DestroyFilePanel(Token token);

} // namespace display

#endif
