/*
 * Builds an alert window and passes its result to a waiting thread through a shared AlertOutcome.
 * A button click finishes the outcome with that button's index, then hides the widget and has it
 * deleted later; destruction without a click finishes it with -1. The outcome is held by shared
 * pointer, so the waiter can still read it after the widget is gone.
 */
#include "AlertWidget.h"

#include "DisplayInternal.h"
#include "QtConversions.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

void AlertOutcome::Finish(int pressed)
{
	std::lock_guard<std::mutex> guard(lock);
	// The first result stays: after a click on button 1, the destructor's Finish(-1) returns here
	// and Wait still yields 1.
	if (finished)
		return;
	finished = true;
	index = pressed;
	done.notify_all();
}

int AlertOutcome::Wait()
{
	std::unique_lock<std::mutex> guard(lock);
	// The predicate covers a Finish that came before the wait as well as spurious wakeups.
	done.wait(guard, [this] { return finished; });
	return index;
}

AlertWidget::AlertWidget(const QString& title, const QString& text, const QStringList& buttons,
                         int alertType, std::shared_ptr<AlertOutcome> outcome)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      fOutcome(std::move(outcome))
{
	setObjectName(QStringLiteral("_alert_"));
	setProperty("kitAlert", true);
	setProperty("kitSerial", QVariant::fromValue<qlonglong>(display::NextWindowSerial()));
	setProperty("kitTitle", title);
	setWindowTitle(display::PlainTitle(display::FromQString(title)));

	QVBoxLayout* layout = new QVBoxLayout(this);
	QHBoxLayout* body = new QHBoxLayout;
	// Indexed by alertType; slot 0 only fills the place, as the check below lets 1 to 4 through,
	// so 2 shows the question icon.
	QStyle::StandardPixmap icons[] = {QStyle::SP_CustomBase, QStyle::SP_MessageBoxInformation,
	                                  QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning,
	                                  QStyle::SP_MessageBoxCritical};
	if (alertType > 0 && alertType < 5) {
		QLabel* icon = new QLabel(this);
		icon->setPixmap(style()->standardIcon(icons[alertType]).pixmap(32, 32));
		icon->setAlignment(Qt::AlignTop);
		body->addWidget(icon);
	}
	QLabel* label = new QLabel(this);
	label->setObjectName(QStringLiteral("_text_"));
	// Alert texts are shown as typed, never as markup.
	label->setTextFormat(Qt::PlainText);
	label->setText(text);
	label->setWordWrap(true);
	body->addWidget(label, 1);
	layout->addLayout(body);

	QHBoxLayout* row = new QHBoxLayout;
	row->addStretch(1);
	for (int i = 0; i < buttons.size(); i++) {
		QPushButton* button =
		    new QPushButton(display::PlainLabel(display::FromQString(buttons[i])), this);
		button->setObjectName(QStringLiteral("_button%1_").arg(i));
		button->setProperty("kitLabel", buttons[i]);
		button->setAutoDefault(false);
		if (i == buttons.size() - 1)
			button->setDefault(true);
		QObject::connect(button, &QPushButton::clicked, this, [this, i] {
			fOutcome->Finish(i);
			hide();
			// The button is a child of this widget and is still emitting clicked, so deleting the
			// widget right here would destroy the button mid-signal.
			deleteLater();
		});
		row->addWidget(button);
	}
	layout->addLayout(row);
	setMinimumWidth(300);
}

AlertWidget::~AlertWidget()
{
	fOutcome->Finish(-1);
}

void AlertWidget::closeEvent(QCloseEvent* event)
{
	// An alert ends through one of its buttons.
	event->ignore();
}
