/*
 * Keeps a progress value and four texts, and sends them to the widget when there is one. Setters
 * change the fields first, so the bar can be used before its widget exists. Texts and value travel
 * separately, so a plain progress step sends no texts.
 */
#include "StatusBar.h"

#include "StatusBarDisplay.h"

#include <algorithm>

namespace
{

std::string Copy(const char* text)
{
	return text != nullptr ? text : "";
}

} // namespace

BStatusBar::BStatusBar(BRect frame, const char* name, const char* label, const char* trailingLabel)
    : BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), fLabel(Copy(label)),
      fTrailingLabel(Copy(trailingLabel))
{
}

BStatusBar::~BStatusBar() {}

void BStatusBar::SetText(const char* text)
{
	fText = Copy(text);
	PushTexts();
}

void BStatusBar::SetTrailingText(const char* text)
{
	fTrailingText = Copy(text);
	PushTexts();
}

void BStatusBar::SetMaxValue(float max)
{
	fMax = max;
	// The inner max keeps the upper bound at 0 or more, as clamp needs ordered bounds. Lowering
	// the maximum to 50 pulls a value of 80 down to 50; a maximum of -5 gives 0.
	fValue = std::clamp(fValue, 0.0f, std::max(fMax, 0.0f));
	PushValue();
}

// A null text keeps the old one here, whereas SetText(nullptr) clears it. With a maximum of 100,
// 95 plus 10 stops at 100.
void BStatusBar::Update(float delta, const char* text, const char* trailingText)
{
	fValue = std::clamp(fValue + delta, 0.0f, std::max(fMax, 0.0f));
	if (text != nullptr)
		fText = text;
	if (trailingText != nullptr)
		fTrailingText = trailingText;
	PushValue();
	if (text != nullptr || trailingText != nullptr)
		PushTexts();
}

void BStatusBar::Reset(const char* label, const char* trailingLabel)
{
	fLabel = Copy(label);
	fTrailingLabel = Copy(trailingLabel);
	fText.clear();
	fTrailingText.clear();
	fValue = 0;
	fMax = 100;
	PushValue();
	PushTexts();
}

void BStatusBar::CreateWidget(uint64 parentToken)
{
	display::CreateStatusBar(WidgetToken(), parentToken, Name());
}

// CreateWidget sends neither texts nor value, so they are added here to the state BView pushes.
void BStatusBar::PushState()
{
	BView::PushState();
	PushTexts();
	PushValue();
}

void BStatusBar::PushTexts() const
{
	if (HasWidget())
		display::SetStatusBarTexts(
		    WidgetToken(), display::StatusBarTexts{fLabel, fText, fTrailingText, fTrailingLabel});
}

void BStatusBar::PushValue() const
{
	if (HasWidget())
		display::SetStatusBarValue(WidgetToken(), fValue, fMax);
}
