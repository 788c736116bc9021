/*
 * Lays out four labels in a row above a progress bar and scales values to the bar's whole steps.
 * The constructor builds it all, so SetTexts and SetValue only fill in what is there and may be
 * called in either order.
 */
#include "StatusBarWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace
{

QLabel* MakeLabel(QWidget* parent, const char* name)
{
	QLabel* label = new QLabel(parent);
	label->setObjectName(QString::fromLatin1(name));
	// Shows "<b>" as typed; by default QLabel may take such text for markup.
	label->setTextFormat(Qt::PlainText);
	label->setWordWrap(false);
	return label;
}

} // namespace

StatusBarWidget::StatusBarWidget(QWidget* parent)
    : QWidget(parent), fLabel(MakeLabel(this, "_label_")), fText(MakeLabel(this, "_text_")),
      fTrailingText(MakeLabel(this, "_trailing_text_")),
      fTrailingLabel(MakeLabel(this, "_trailing_label_")), fBar(new QProgressBar(this))
{
	setAutoFillBackground(true);
	fBar->setObjectName(QStringLiteral("_bar_"));
	fBar->setRange(0, kSteps);
	fBar->setValue(0);
	fBar->setTextVisible(false);

	auto* texts = new QHBoxLayout;
	texts->setContentsMargins(0, 0, 0, 0);
	texts->addWidget(fLabel);
	texts->addWidget(fText);
	// The stretch takes the spare width and so pushes the trailing labels to the right edge.
	texts->addStretch(1);
	texts->addWidget(fTrailingText);
	texts->addWidget(fTrailingLabel);
	auto* layout = new QVBoxLayout(this);
	layout->setContentsMargins(0, 0, 0, 0);
	layout->setSpacing(2);
	layout->addLayout(texts);
	layout->addWidget(fBar, 1);
}

void StatusBarWidget::SetTexts(const QString& label, const QString& text,
                               const QString& trailingText, const QString& trailingLabel)
{
	fLabel->setText(label);
	fText->setText(text);
	fTrailingText->setText(trailingText);
	fTrailingLabel->setText(trailingLabel);
}

void StatusBarWidget::SetValue(float value, float max)
{
	// A value of 3 with a max of 8 gives 375 steps. A max of 0 or less gives 0 and avoids the
	// division.
	int steps = max > 0 ? static_cast<int>(std::lround(value / max * kSteps)) : 0;
	fBar->setValue(steps);
}
