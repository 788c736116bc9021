/*
 * Measures text with Qt's font metrics inside a waiting Call; width keeps its initial -1 if that
 * never runs.
 */
#include "FontDisplay.h"

#include "DisplayInternal.h"
#include "QtConversions.h"

#include <QFontMetricsF>

namespace display
{

float StringWidth(const BFont& font, const std::string& text)
{
	float width = -1;
	Call([&] {
		QFontMetricsF metrics(ToQFont(font));
		width = static_cast<float>(metrics.horizontalAdvance(ToQString(text)));
	});
	return width;
}

} // namespace display
