#ifndef KORVANE_PLATFORM_ALERT_WIDGET_H
#define KORVANE_PLATFORM_ALERT_WIDGET_H

#include <QWidget>

#include <condition_variable>
#include <memory>
#include <mutex>

// What a waiting BAlert::Go learns from its widget: the pressed button's
// index, or -1 when the widget went without a press (the display ended).
struct AlertOutcome {
	std::mutex lock;
	std::condition_variable done;
	bool finished = false;
	int index = -1;

	void Finish(int pressed);
	int Wait();
};

// The alert's window: a text and a row of buttons, without a close box.
class AlertWidget : public QWidget
{
public:
	AlertWidget(const QString& title, const QString& text, const QStringList& buttons,
	            int alertType, std::shared_ptr<AlertOutcome> outcome);
	~AlertWidget() override;

protected:
	void closeEvent(QCloseEvent* event) override;

private:
	std::shared_ptr<AlertOutcome> fOutcome;
};

#endif
