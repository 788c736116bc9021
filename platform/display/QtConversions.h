#ifndef KORVANE_PLATFORM_QT_CONVERSIONS_H
#define KORVANE_PLATFORM_QT_CONVERSIONS_H

// Between the kits' values and Qt's; for the display side of the kits.

#include "Font.h"
#include "GraphicsDefs.h"
#include "Rect.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <cmath>
#include <string>

namespace display
{

// Both edges of a BRect are inclusive: (0, 0, 9, 9) is 10 by 10 pixels.
inline QRect ToQRect(const BRect& rect)
{
	int left = static_cast<int>(std::lround(rect.left));
	int top = static_cast<int>(std::lround(rect.top));
	int width = static_cast<int>(std::lround(rect.Width())) + 1;
	int height = static_cast<int>(std::lround(rect.Height())) + 1;
	return QRect(left, top, width < 0 ? 0 : width, height < 0 ? 0 : height);
}

// View colours are opaque whatever their alpha, as the kits draw them.
inline QColor ToQColor(const rgb_color& color)
{
	return QColor(color.red, color.green, color.blue);
}

inline QString ToQString(const std::string& text)
{
	return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A widget's object name: its view's name, which may be null.
inline QString ObjectName(const char* name)
{
	return QString::fromUtf8(name != nullptr ? name : "");
}

inline std::string FromQString(const QString& text)
{
	return text.toUtf8().toStdString();
}

// A label for a button or menu entry: '&' would mark a mnemonic.
inline QString PlainLabel(const std::string& text)
{
	return ToQString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// A window title: Qt takes "[*]" for the modified mark.
inline QString PlainTitle(const std::string& text)
{
	return ToQString(text).replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

inline QFont ToQFont(const BFont& font)
{
	QFont result;
	if (font.Family()[0] != '\0')
		result.setFamily(QString::fromUtf8(font.Family()));
	if (font.Size() > 0)
		result.setPointSizeF(font.Size());
	result.setBold((font.Face() & B_BOLD_FACE) != 0);
	result.setItalic((font.Face() & B_ITALIC_FACE) != 0);
	return result;
}

} // namespace display

#endif
