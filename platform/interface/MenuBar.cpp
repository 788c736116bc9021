#include "MenuBar.h"

#include "DisplayInternal.h"
#include "QtConversions.h"
#include "Window.h"

#include <QMenuBar>

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout, bool)
    : BMenu(name, layout)
{
	// The bar keeps the frame it is given; its widget draws its items to
	// fit that height.
	MoveTo(frame.left, frame.top);
	ResizeTo(frame.Width(), frame.Height());
	SetResizingMode(resizingMode);
}

BMenuBar::~BMenuBar() {}

void BMenuBar::AttachedToWindow()
{
	if (Window()->KeyMenuBar() == nullptr)
		Window()->SetKeyMenuBar(this);
}

void BMenuBar::CreateWidget(uint64 parentToken)
{
	display::Token token = WidgetToken();
	QString name = QString::fromUtf8(Name() != nullptr ? Name() : "");
	display::Post([token, parentToken, name] {
		QMenuBar* bar = new QMenuBar(display::FindAs<QWidget>(parentToken));
		bar->setObjectName(name);
		bar->setNativeMenuBar(false);
		bar->setStyleSheet(QStringLiteral("QMenuBar { padding: 0px; } "
		                                  "QMenuBar::item { padding: 1px 6px; }"));
		display::Register(token, bar);
	});
	BuildItems();
}
