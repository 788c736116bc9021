#include "FilePanel.h"

#include "Display.h"
#include "FilePanelDisplay.h"

BFilePanel::BFilePanel(file_panel_mode, BMessenger* target, const char* directory,
                       bool allowMultipleSelection, BMessage* message)
    : fToken(display::NewToken()),
      fMessage(message != nullptr ? *message : BMessage(B_REFS_RECEIVED)),
      fDirectory(directory != nullptr ? directory : ""), fMultiple(allowMultipleSelection),
      fDirectoryChanged(directory != nullptr), fShowing(std::make_shared<std::atomic<bool>>(false))
{
	if (target != nullptr)
		fTarget = *target;
}

BFilePanel::~BFilePanel()
{
	display::DestroyFilePanel(fToken);
}

void BFilePanel::Show()
{
	display::FilePanelSpec spec;
	spec.title = fTitle;
	spec.directory = fDirectoryChanged ? fDirectory : std::string();
	spec.filterDescription = fFilterDescription;
	spec.extensions = fExtensions;
	spec.multiple = fMultiple;
	fDirectoryChanged = false;
	fShowing->store(true);
	display::ShowFilePanel(fToken, spec, fTarget, fMessage, fShowing);
}

void BFilePanel::Hide()
{
	fShowing->store(false);
	display::HideFilePanel(fToken);
}

bool BFilePanel::IsShowing() const
{
	return fShowing->load();
}

void BFilePanel::SetTarget(BMessenger target)
{
	fTarget = target;
}

void BFilePanel::SetMessage(BMessage* message)
{
	fMessage = message != nullptr ? *message : BMessage(B_REFS_RECEIVED);
}

void BFilePanel::SetPanelDirectory(const char* directory)
{
	fDirectory = directory != nullptr ? directory : "";
	fDirectoryChanged = true;
}

void BFilePanel::SetTitle(const char* title)
{
	fTitle = title != nullptr ? title : "";
}

void BFilePanel::SetExtensionFilter(const char* description,
                                    const std::vector<std::string>& extensions)
{
	fFilterDescription = description != nullptr ? description : "";
	fExtensions = extensions;
}
