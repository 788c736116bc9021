#include "Alert.h"

#include "AlertWidget.h"
#include "DisplayInternal.h"
#include "QtConversions.h"

#include <QStringList>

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

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width width, alert_type type)
    : fTitle(title != nullptr ? title : ""), fText(text != nullptr ? text : ""), fWidth(width),
      fType(type)
{
	for (const char* button : {button0, button1, button2}) {
		if (button == nullptr)
			break;
		fButtons.push_back(button);
	}
}

BAlert::~BAlert() {}

int32 BAlert::Go()
{
	auto outcome = std::make_shared<AlertOutcome>();
	if (fButtons.empty() || !display::IsRunning() || display::IsDisplayThread()) {
		delete this;
		return -1;
	}
	QString title = display::ToQString(fTitle);
	QString text = display::ToQString(fText);
	QStringList buttons;
	for (const std::string& button : fButtons)
		buttons << display::ToQString(button);
	int type = static_cast<int>(fType);
	// Made in place: a temporary guard would end the wait as it dies.
	auto guard = std::make_shared<CreationGuard>();
	guard->outcome = outcome;
	display::Post([guard, title, text, buttons, type] {
		guard->handedOver = true;
		AlertWidget* widget = new AlertWidget(title, text, buttons, type, guard->outcome);
		widget->show();
		widget->raise();
		widget->activateWindow();
	});
	guard.reset();
	int32 pressed = outcome->Wait();
	delete this;
	return pressed;
}
