#include "Box.h"

#include "DisplayInternal.h"
#include "QtConversions.h"

#include <QFrame>

namespace
{

void ApplyBorder(QFrame* frame, border_style border)
{
	switch (border) {
	case B_FANCY_BORDER:
		frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
		frame->setLineWidth(1);
		break;
	case B_PLAIN_BORDER:
		frame->setFrameStyle(QFrame::Box | QFrame::Plain);
		frame->setLineWidth(1);
		break;
	default:
		frame->setFrameStyle(QFrame::NoFrame);
		break;
	}
}

} // namespace

BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags, border_style border)
    : BView(frame, name, resizingMode, flags), fBorder(border)
{
}

BBox::~BBox() {}

void BBox::SetLabel(const char* label)
{
	fHasLabel = label != nullptr;
	fLabel = label != nullptr ? label : "";
}

const char* BBox::Label() const
{
	return fHasLabel ? fLabel.c_str() : nullptr;
}

void BBox::CreateWidget(uint64 parentToken)
{
	display::Token token = WidgetToken();
	QString name = QString::fromUtf8(Name() != nullptr ? Name() : "");
	display::Post([token, parentToken, name] {
		QFrame* frame = new QFrame(display::FindAs<QWidget>(parentToken));
		frame->setObjectName(name);
		frame->setAutoFillBackground(true);
		display::Register(token, frame);
	});
	PushBorder();
}

void BBox::PushBorder() const
{
	display::Token token = WidgetToken();
	border_style border = fBorder;
	display::Post([token, border] {
		if (QFrame* frame = display::FindAs<QFrame>(token))
			ApplyBorder(frame, border);
	});
}
