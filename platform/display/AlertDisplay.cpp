#include "AlertDisplay.h"

#include "AlertWidget.h"
#include "DisplayInternal.h"
#include "QtConversions.h"

#include <QStringList>

namespace display
{
namespace
{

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
	if (buttons.empty() || !IsRunning() || IsDisplayThread())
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
		guard->handedOver = true;
		AlertWidget* widget = new AlertWidget(shownTitle, shownText, labels, type, guard->outcome);
		widget->show();
		widget->raise();
		widget->activateWindow();
	});
	guard.reset();
	return outcome->Wait();
}

} // namespace display
