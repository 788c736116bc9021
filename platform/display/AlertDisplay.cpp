#include "AlertDisplay.h"

#include "AlertWidget.h"
#include "DisplayInternal.h"
#include "QtConversions.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <atomic>

namespace display
{
namespace
{

// Set once by CloseAlerts, for the rest of the process.
std::atomic<bool> sAlertsClosed{false};

// Ends the wait when the display drops the creation unrun.
struct CreationGuard {
	std::shared_ptr<AlertOutcome> outcome;
	bool handedOver = false;
	CreationGuard() = default;
	CreationGuard(const CreationGuard&) = delete;
	CreationGuard& operator=(const CreationGuard&) = delete;
	~CreationGuard()
	{
		if (!handedOver && outcome)
			outcome->Finish(-1);
	}
};

} // namespace

int32 RunAlert(const std::string& title, const std::string& text,
               const std::vector<std::string>& buttons, int type)
{
	if (buttons.empty() || !IsRunning() || IsDisplayThread() || sAlertsClosed)
		return -1;
	auto outcome = std::make_shared<AlertOutcome>();
	QString shownTitle = ToQString(title);
	QString shownText = ToQString(text);
	QStringList labels;
	for (const std::string& button : buttons)
		labels << ToQString(button);
	// Made in place: a temporary guard would end the wait as it dies.
	auto guard = std::make_shared<CreationGuard>();
	guard->outcome = outcome;
	Post([guard, shownTitle, shownText, labels, type] {
		// Closed after this was queued: the guard ends the wait.
		if (sAlertsClosed)
			return;
		guard->handedOver = true;
		AlertWidget* widget = new AlertWidget(shownTitle, shownText, labels, type, guard->outcome);
		widget->show();
		widget->raise();
		widget->activateWindow();
	});
	guard.reset();
	return outcome->Wait();
}

void CloseAlerts()
{
	// Set before the closing is queued: an alert queued later finds it set
	// when its creation runs, one queued earlier is shown and closed here.
	sAlertsClosed = true;
	Post([] {
		for (QWidget* widget : QApplication::topLevelWidgets()) {
			if (widget->property("kitAlert").toBool())
				delete widget;
		}
	});
}

} // namespace display
