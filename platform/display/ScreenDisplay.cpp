/*
 * Lists the geometry of Qt's screens while the caller waits in Call.
 */
#include "ScreenDisplay.h"

#include "DisplayInternal.h"

#include <QGuiApplication>
#include <QScreen>

namespace display
{

std::vector<BRect> ScreenFrames()
{
	std::vector<BRect> frames;
	Call([&] {
		QList<QScreen*> screens = QGuiApplication::screens();
		QScreen* primary = QGuiApplication::primaryScreen();
		if (primary != nullptr) {
			// Taken out first so that the primary screen is not listed twice.
			screens.removeAll(primary);
			screens.prepend(primary);
		}
		for (QScreen* screen : screens) {
			const QRect area = screen->geometry();
			// QRect's right() is inclusive like BRect's: 1920 pixels from 0 end at 1919.
			frames.emplace_back(area.left(), area.top(), area.right(), area.bottom());
		}
	});
	return frames;
}

} // namespace display
