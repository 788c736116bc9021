#ifndef KORVANE_PLATFORM_FILE_PANEL_DIALOG_H
#define KORVANE_PLATFORM_FILE_PANEL_DIALOG_H

#include <Message.h>
#include <Messenger.h>

#include <QFileDialog>

#include <atomic>
#include <memory>

// The dialog of a BFilePanel: Qt's own (not the desktop's) file dialog
// for existing files. It tells the panel's target what the user chose.
class FilePanelDialog : public QFileDialog
{
public:
	FilePanelDialog();

	// What the next choice or cancel goes to, and the flag it clears.
	void SetReply(const BMessenger& target, const BMessage& message,
	              std::shared_ptr<std::atomic<bool>> showing);
	// The title as the panel set it (the display driver finds it by this).
	void SetKitTitle(const QString& title);
	// Name patterns for the extensions, in any case; none for every file.
	void SetExtensions(const QString& description, const QStringList& extensions);

private:
	void Chosen(const QStringList& files);
	void Cancelled();

	BMessenger fTarget;
	BMessage fMessage;
	std::shared_ptr<std::atomic<bool>> fShowing;
};

#endif
