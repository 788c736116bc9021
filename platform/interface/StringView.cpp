#include "StringView.h"

#include "DisplayInternal.h"
#include "QtConversions.h"

#include <QLabel>

namespace
{

Qt::Alignment ToQtAlignment(alignment flag)
{
	switch (flag) {
	case B_ALIGN_RIGHT:
		return Qt::AlignRight | Qt::AlignVCenter;
	case B_ALIGN_CENTER:
		return Qt::AlignHCenter | Qt::AlignVCenter;
	default:
		return Qt::AlignLeft | Qt::AlignVCenter;
	}
}

} // namespace

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
                         uint32 flags)
    : BView(frame, name, resizingMode, flags), fText(text != nullptr ? text : "")
{
}

BStringView::~BStringView() {}

void BStringView::SetText(const char* text)
{
	std::string copy = text != nullptr ? text : "";
	if (copy == fText)
		return;
	fText = std::move(copy);
	if (HasWidget())
		PushText();
}

void BStringView::CreateWidget(uint64 parentToken)
{
	display::Token token = WidgetToken();
	QString name = QString::fromUtf8(Name() != nullptr ? Name() : "");
	display::Post([token, parentToken, name] {
		QLabel* label = new QLabel(display::FindAs<QWidget>(parentToken));
		label->setObjectName(name);
		// Texts are shown as typed, never as markup.
		label->setTextFormat(Qt::PlainText);
		label->setAutoFillBackground(true);
		label->setWordWrap(false);
		display::Register(token, label);
	});
	PushText();
}

void BStringView::PushText() const
{
	display::Token token = WidgetToken();
	QString text = display::ToQString(fText);
	Qt::Alignment align = ToQtAlignment(fAlignment);
	display::Post([token, text, align] {
		if (QLabel* label = display::FindAs<QLabel>(token)) {
			label->setText(text);
			label->setAlignment(align);
		}
	});
}
