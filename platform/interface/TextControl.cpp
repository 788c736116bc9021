#include "TextControl.h"

#include "DisplayInternal.h"
#include "QtConversions.h"
#include "TextView.h"

#include <QLabel>

namespace
{

// The label widget sits in the control's widget under this name.
const char* const kLabelName = "_label_";

} // namespace

BTextControl::BTextControl(BRect frame, const char* name, const char* label, const char* text,
                           BMessage* message, uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags), fTextView(nullptr),
      fDivider(label != nullptr && label[0] != '\0' ? StringWidth(label) + 5 : 0)
{
	BRect bounds = Bounds();
	fTextView = new BTextView(BRect(fDivider, 0, bounds.right, bounds.bottom), "_input_",
	                          BRect(0, 0, bounds.Width() - fDivider, bounds.Height()),
	                          B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	fTextView->SetText(text);
	fTextView->Select(0, 0);
	AddChild(fTextView);
}

BTextControl::~BTextControl() {}

void BTextControl::SetText(const char* text)
{
	fTextView->SetText(text);
}

const char* BTextControl::Text() const
{
	return fTextView->Text();
}

void BTextControl::SetLabel(const char* label)
{
	BControl::SetLabel(label);
	if (HasWidget())
		PushLabel();
}

void BTextControl::SetDivider(float position)
{
	fDivider = position;
	LayoutTextView();
	if (HasWidget())
		PushLabel();
}

void BTextControl::MakeFocus(bool focus)
{
	fTextView->MakeFocus(focus);
}

void BTextControl::FrameResized(float, float)
{
	LayoutTextView();
	if (HasWidget())
		PushLabel();
}

void BTextControl::LayoutTextView()
{
	BRect bounds = Bounds();
	float left = fDivider < 0 ? 0 : fDivider;
	fTextView->MoveTo(left, 0);
	fTextView->ResizeTo(bounds.right - left, bounds.Height());
}

void BTextControl::CreateWidget(uint64 parentToken)
{
	display::Token token = WidgetToken();
	QString name = QString::fromUtf8(Name() != nullptr ? Name() : "");
	display::Post([token, parentToken, name] {
		QWidget* widget = new QWidget(display::FindAs<QWidget>(parentToken));
		widget->setObjectName(name);
		widget->setAutoFillBackground(true);
		QLabel* label = new QLabel(widget);
		label->setObjectName(QString::fromUtf8(kLabelName));
		label->setTextFormat(Qt::PlainText);
		display::Register(token, widget);
	});
	PushLabel();
}

void BTextControl::PushLabel() const
{
	display::Token token = WidgetToken();
	QString text = display::ToQString(Label());
	BRect bounds = Bounds();
	QRect geometry = display::ToQRect(BRect(0, 0, fDivider - 1, bounds.bottom));
	display::Post([token, text, geometry] {
		QWidget* widget = display::FindAs<QWidget>(token);
		if (widget == nullptr)
			return;
		if (QLabel* label = widget->findChild<QLabel*>(QString::fromUtf8(kLabelName))) {
			label->setText(text);
			label->setGeometry(geometry);
			label->setVisible(geometry.width() > 0);
		}
	});
}
