#ifndef KORVANE_PLATFORM_STATUS_BAR_WIDGET_H
#define KORVANE_PLATFORM_STATUS_BAR_WIDGET_H

#include <QWidget>

class QLabel;
class QProgressBar;

// The widget of a BStatusBar: the label and the text at the left, the
// trailing text and the trailing label at the right, each a plain-text
// label named after its part ("_label_", "_text_", "_trailing_text_",
// "_trailing_label_"), and the bar ("_bar_") under them. The bar counts in
// steps of a thousandth of the maximum.
class StatusBarWidget : public QWidget
{
public:
	static constexpr int kSteps = 1000;

	explicit StatusBarWidget(QWidget* parent);

	void SetTexts(const QString& label, const QString& text, const QString& trailingText,
	              const QString& trailingLabel);
	void SetValue(float value, float max);

private:
	QLabel* fLabel;
	QLabel* fText;
	QLabel* fTrailingText;
	QLabel* fTrailingLabel;
	QProgressBar* fBar;
};

#endif
