/*
 * Runs a Qt file dialog and turns its two endings into messages: filesSelected leads to Chosen,
 * rejected to Cancelled. SetReply has to come before the dialog is shown, since both endings read
 * the target, message and flag it stores. Each clears the flag before it sends.
 */
#include "FilePanelDialog.h"

#include "DisplayInternal.h"
#include "QtConversions.h"

#include <QFile>

#include <algorithm>
#include <vector>

FilePanelDialog::FilePanelDialog() : QFileDialog(nullptr)
{
	setOption(QFileDialog::DontUseNativeDialog, true);
	setOption(QFileDialog::HideNameFilterDetails, true);
	setAcceptMode(QFileDialog::AcceptOpen);
	setWindowModality(Qt::NonModal);
	setProperty("kitPanel", true);
	connect(this, &QFileDialog::filesSelected, this,
	        [this](const QStringList& files) { Chosen(files); });
	connect(this, &QDialog::rejected, this, [this] { Cancelled(); });
}

void FilePanelDialog::SetReply(const BMessenger& target, const BMessage& message,
                               std::shared_ptr<std::atomic<bool>> showing)
{
	fTarget = target;
	fMessage = message;
	fShowing = std::move(showing);
}

void FilePanelDialog::SetKitTitle(const QString& title)
{
	setProperty("kitTitle", title);
	setWindowTitle(display::PlainTitle(display::FromQString(title)));
}

void FilePanelDialog::SetExtensions(const QString& description, const QStringList& extensions)
{
	if (extensions.isEmpty()) {
		// The dialog is used again, so patterns from an earlier call have to be cleared.
		setNameFilter(QString());
		return;
	}
	// "wav" becomes "*.[wW][aA][vV]": names are matched as they are spelt.
	QStringList patterns;
	// Only letters become a two-way choice; "mp3" gives "*.[mM][pP]3".
	for (const QString& extension : extensions) {
		QString pattern = QStringLiteral("*.");
		for (QChar c : extension) {
			if (c.isLetter())
				pattern += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
			else
				pattern += c;
		}
		patterns << pattern;
	}
	// Qt takes the patterns from the parentheses, separated by spaces, as in "Sound
	// (*.[wW][aA][vV] *.[mM][pP]3)".
	setNameFilter(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
	              QLatin1Char(')'));
}

void FilePanelDialog::Chosen(const QStringList& files)
{
	if (fShowing)
		fShowing->store(false);
	// Qt gives the files in the order typed or in the list's, whichever
	// its folder reading favoured; the target gets them in one order.
	std::vector<QByteArray> paths;
	for (const QString& file : files)
		paths.push_back(QFile::encodeName(file));
	// This is byte order, so "B.wav" comes before "a.wav".
	std::sort(paths.begin(), paths.end());
	// The refs go into a copy; added to fMessage itself they would turn up again in the next
	// choice.
	BMessage chosen(fMessage);
	for (const QByteArray& path : paths)
		chosen.AddString("refs", path.constData());
	fTarget.SendMessage(&chosen, nullptr, 0);
}

void FilePanelDialog::Cancelled()
{
	if (fShowing)
		fShowing->store(false);
	BMessage cancel(B_CANCEL);
	// Lets the target tell which request was cancelled, as the message's own what is B_CANCEL.
	cancel.AddInt32("old_what", static_cast<int32>(fMessage.what));
	fTarget.SendMessage(&cancel, nullptr, 0);
}
