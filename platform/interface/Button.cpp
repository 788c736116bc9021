#include "Button.h"

#include "DisplayInternal.h"
#include "DisplayMessages.h"
#include "QtConversions.h"

#include <Message.h>

#include <QPushButton>

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BButton::~BButton() {}

void BButton::SetLabel(const char* label)
{
	BControl::SetLabel(label);
	if (!HasWidget())
		return;
	display::Token token = WidgetToken();
	QString text = display::PlainLabel(Label());
	display::Post([token, text] {
		if (QPushButton* button = display::FindAs<QPushButton>(token))
			button->setText(text);
	});
}

void BButton::SetEnabled(bool enabled)
{
	BControl::SetEnabled(enabled);
	if (!HasWidget())
		return;
	display::Token token = WidgetToken();
	display::Post([token, enabled] {
		if (QPushButton* button = display::FindAs<QPushButton>(token))
			button->setEnabled(enabled);
	});
}

void BButton::CreateWidget(uint64 parentToken)
{
	display::Token token = WidgetToken();
	QString name = QString::fromUtf8(Name() != nullptr ? Name() : "");
	QString text = display::PlainLabel(Label());
	bool navigable = (Flags() & B_NAVIGABLE) != 0;
	bool enabled = IsEnabled();
	BMessenger input = InputMessenger();
	display::Post([token, parentToken, name, text, navigable, enabled, input] {
		QPushButton* button = new QPushButton(text, display::FindAs<QWidget>(parentToken));
		button->setObjectName(name);
		button->setFocusPolicy(navigable ? Qt::StrongFocus : Qt::NoFocus);
		button->setAutoDefault(false);
		button->setEnabled(enabled);
		QObject::connect(button, &QPushButton::clicked,
		                 [input] { input.SendMessage(kMsgDisplayInvoked); });
		display::Register(token, button);
	});
}

bool BButton::HandleDisplayInput(BMessage* message)
{
	if (message->what == kMsgDisplayInvoked) {
		if (IsEnabled())
			Invoke();
		return true;
	}
	return BControl::HandleDisplayInput(message);
}
