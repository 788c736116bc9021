/*
 * Carries a file panel's show, hide and destroy requests to the display, where the dialog is found
 * by its token. The first show creates and registers it, and later ones give the same dialog new
 * settings.
 */
#include "FilePanelDisplay.h"

#include "DisplayInternal.h"
#include "FilePanelDialog.h"
#include "QtConversions.h"

#include <QLineEdit>

namespace display
{

void ShowFilePanel(Token token, const FilePanelSpec& spec, const BMessenger& target,
                   const BMessage& message, std::shared_ptr<std::atomic<bool>> showing)
{
	QString title = ToQString(spec.title);
	QString directory = ToQString(spec.directory);
	QString description = ToQString(spec.filterDescription);
	QStringList extensions;
	for (const std::string& extension : spec.extensions)
		extensions << ToQString(extension);
	bool multiple = spec.multiple;
	// Captures copies, because the closure may run after the caller's arguments are gone.
	Post([=] {
		auto* dialog = FindAs<FilePanelDialog>(token);
		if (dialog == nullptr) {
			dialog = new FilePanelDialog;
			dialog->setObjectName(QStringLiteral("_file_panel_"));
			Register(token, dialog);
		}
		// Replaced even while the dialog is open, so the choice goes to the latest caller's
		// target.
		dialog->SetReply(target, message, showing);
		dialog->SetKitTitle(title);
		dialog->SetExtensions(description, extensions);
		dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
		if (!directory.isEmpty())
			dialog->setDirectory(directory);
		if (!dialog->isVisible()) {
			// A dialog that is already visible keeps its serial; only going from hidden to shown
			// takes a new one.
			dialog->setProperty("kitSerial", QVariant::fromValue<qlonglong>(NextWindowSerial()));
			dialog->show();
		}
		dialog->raise();
		dialog->activateWindow();
		// Typing goes to the name field, where a path may be typed whole.
		if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
			name->setFocus(Qt::OtherFocusReason);
	});
}

void HideFilePanel(Token token)
{
	PostTo<FilePanelDialog>(token, [](FilePanelDialog* dialog) {
		// reject() ends in FilePanelDialog::Cancelled, so hiding sends B_CANCEL; without this test
		// a hidden dialog would send one too.
		if (dialog->isVisible())
			dialog->reject();
	});
}

void DestroyFilePanel(Token token)
{
	Post([token] { Destroy(token); });
}

} // namespace display
