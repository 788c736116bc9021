#ifndef KORVANE_PLATFORM_WINDOW_WIDGET_H
#define KORVANE_PLATFORM_WINDOW_WIDGET_H

#include <Messenger.h>
#include <Rect.h>

#include <QWidget>

// The top-level widget of a BWindow. What the user does to the window (close
// box, move, resize, minimise, activation) is posted to the window's queue;
// the widget itself changes only when the window tells it to.
class WindowWidget : public QWidget
{
public:
	explicit WindowWidget(const BMessenger& window);

	// The window's count of its own geometry changes that this widget has
	// carried out; reports carry it.
	void SetSerial(int64_t serial) { fSerial = serial; }
	// The window's content area in screen coordinates; the reports of
	// moves and resizes give it back in the same terms.
	void SetFrame(const BRect& frame, bool fixedSize);
	// Lets the next close through (the window quits).
	void CloseForGood();

	// The title as the window set it, before Qt's placeholders were escaped.
	QString KitTitle() const { return fKitTitle; }
	void SetKitTitle(const QString& title);

protected:
	void closeEvent(QCloseEvent* event) override;
	void moveEvent(QMoveEvent* event) override;
	void resizeEvent(QResizeEvent* event) override;
	void changeEvent(QEvent* event) override;

private:
	BMessenger fWindow;
	int64_t fSerial = 0;
	bool fClosing = false;
	QString fKitTitle;
};

#endif
