/*
 * Passes status bar requests on to the StatusBarWidget registered under a token, as closures
 * posted to the display.
 */
#include "StatusBarDisplay.h"

#include "DisplayInternal.h"
#include "QtConversions.h"
#include "StatusBarWidget.h"

namespace display
{

void CreateStatusBar(Token token, Token parent, const char* name)
{
	// Copied before posting, since the caller's name may be gone when the closure runs.
	QString objectName = ObjectName(name);
	Post([token, parent, objectName] {
		auto* bar = new StatusBarWidget(FindAs<QWidget>(parent));
		bar->setObjectName(objectName);
		Register(token, bar);
	});
}

void SetStatusBarTexts(Token token, const StatusBarTexts& texts)
{
	// Converted here so that the closure holds its own strings and no reference into texts.
	QString label = ToQString(texts.label);
	QString text = ToQString(texts.text);
	QString trailingText = ToQString(texts.trailingText);
	QString trailingLabel = ToQString(texts.trailingLabel);
	PostTo<StatusBarWidget>(token, [=](StatusBarWidget* bar) {
		bar->SetTexts(label, text, trailingText, trailingLabel);
	});
}

void SetStatusBarValue(Token token, float value, float max)
{
	PostTo<StatusBarWidget>(token,
	                        [value, max](StatusBarWidget* bar) { bar->SetValue(value, max); });
}

} // namespace display
