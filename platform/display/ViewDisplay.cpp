#include "ViewDisplay.h"

#include "DisplayInternal.h"
#include "QtConversions.h"

#include <QPalette>
#include <QWidget>

namespace display
{

void CreateView(Token token, Token parent, const char* name)
{
	QString objectName = ObjectName(name);
	Post([token, parent, objectName] {
		QWidget* widget = new QWidget(FindAs<QWidget>(parent));
		widget->setObjectName(objectName);
		widget->setAutoFillBackground(true);
		Register(token, widget);
	});
}

void SetFrame(Token token, const BRect& frame)
{
	QRect geometry = ToQRect(frame);
	PostTo<QWidget>(token, [geometry](QWidget* widget) { widget->setGeometry(geometry); });
}

void SetColors(Token token, rgb_color view, rgb_color high)
{
	QColor background = ToQColor(view);
	QColor text = ToQColor(high);
	PostTo<QWidget>(token, [background, text](QWidget* widget) {
		QPalette palette = widget->palette();
		palette.setColor(QPalette::Window, background);
		palette.setColor(QPalette::WindowText, text);
		widget->setPalette(palette);
	});
}

void SetFont(Token token, const BFont& font)
{
	QFont qfont = ToQFont(font);
	PostTo<QWidget>(token, [qfont](QWidget* widget) { widget->setFont(qfont); });
}

void SetVisible(Token token, bool visible)
{
	PostTo<QWidget>(token, [visible](QWidget* widget) { widget->setVisible(visible); });
}

void SetFocus(Token token)
{
	PostTo<QWidget>(token, [](QWidget* widget) { widget->setFocus(Qt::OtherFocusReason); });
}

void DestroyWidget(Token token)
{
	Post([token] { Destroy(token); });
}

} // namespace display
