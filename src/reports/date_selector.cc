/*
 * A modal date picker for the current record: a calendar, buttons that step the selection by a
 * month or a year or jump to today, and Ok, Cancel, No Date and Help. exec() ends with kOk from Ok
 * or from a double-click or Enter on a day, with kNoDate from No Date, and with kCancel from
 * Cancel, Esc or the close box. setStoredDate seeds the calendar from the record's stored text,
 * and storedResult turns the result back into text to store.
 */
#include "reports/date_selector.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "data/clock.h"
#include "data/stored_date.h"
#include "platform/help.h"
#include "platform/window_buttons.h"

namespace reports {

TDateSelector::TDateSelector(platform::Help* help, QWidget* parent) : QDialog(parent), help_(help) {
  setObjectName("TDateSelector");
  setWindowTitle("Select a Date");
  setWhatsThis("Pick the date kept with the current record.");
  auto* layout = new QVBoxLayout(this);

  dateLabel_ = new QLabel(this);
  dateLabel_->setObjectName("DateLabel");
  dateLabel_->setAlignment(Qt::AlignCenter);
  dateLabel_->setWhatsThis("The date chosen in the calendar.");
  layout->addWidget(dateLabel_);

  calendar_ = new QCalendarWidget(this);
  calendar_->setObjectName("Calendar");
  calendar_->setFirstDayOfWeek(Qt::Sunday);
  calendar_->setGridVisible(true);
  calendar_->setWhatsThis(
      "Click a day to choose it. The arrow keys move by a day or a week, Page Up and Page Down "
      "by a month.");
  layout->addWidget(calendar_);
  connect(calendar_, &QCalendarWidget::selectionChanged, this, &TDateSelector::showDate);
  // A double-click or Enter on a day chooses it.
  connect(calendar_, &QCalendarWidget::activated, this, [this] { done(kOk); });

  auto* steps = new QHBoxLayout;
  layout->addLayout(steps);
  auto* yearBack =
      platform::pushButton(this, "YearBackButton", "Year-", "Moves the date one year back.");
  auto* monthBack =
      platform::pushButton(this, "MonthBackButton", "Month-", "Moves the date one month back.");
  auto* today = platform::pushButton(this, "TodayButton", "Today", "Chooses today's date.");
  auto* monthForward = platform::pushButton(this, "MonthForwardButton", "Month +",
                                            "Moves the date one month forward.");
  auto* yearForward =
      platform::pushButton(this, "YearForwardButton", "Year+", "Moves the date one year forward.");
  for (QPushButton* b : {yearBack, monthBack, today, monthForward, yearForward}) {
    steps->addWidget(b);
  }
  // Steps start from the selected date. QDate clamps to the month's end, so 31 January plus a
  // month is the last day of February.
  connect(yearBack, &QPushButton::clicked, this, [this] { setDate(date().addYears(-1)); });
  connect(monthBack, &QPushButton::clicked, this, [this] { setDate(date().addMonths(-1)); });
  connect(today, &QPushButton::clicked, this, [this] { setDate(data::Clock::today()); });
  connect(monthForward, &QPushButton::clicked, this, [this] { setDate(date().addMonths(1)); });
  connect(yearForward, &QPushButton::clicked, this, [this] { setDate(date().addYears(1)); });

  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  auto* ok = platform::pushButton(this, "OkButton", "Ok", "Keeps the chosen date with the record.");
  ok->setDefault(true);
  auto* cancel = platform::pushButton(this, "CancelButton", "Cancel",
                                      "Closes this window; the record keeps its date.");
  auto* noDate =
      platform::pushButton(this, "NoDateButton", "No Date", "Removes the date from the record.");
  auto* helpButton =
      platform::pushButton(this, "HelpButton", "&Help", "Shows help about choosing a date.");
  for (QPushButton* b : {ok, cancel, noDate, helpButton}) buttons->addWidget(b);
  connect(ok, &QPushButton::clicked, this, [this] { done(kOk); });
  connect(cancel, &QPushButton::clicked, this, &TDateSelector::reject);
  connect(noDate, &QPushButton::clicked, this, [this] { done(kNoDate); });
  auto showHelp = [this] {
    if (help_) help_->showContext(kHelpContext);
  };
  connect(helpButton, &QPushButton::clicked, this, showHelp);
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, showHelp);

  // Today, until setStoredDate says otherwise.
  setDate(data::Clock::today());
  calendar_->setFocus();
}

void TDateSelector::setStoredDate(const QString& stored) {
  bool ok = false;
  QDate d = data::storedDateToDate(stored, &ok);
  // Stored text that does not parse falls back to today.
  setDate(ok ? d : data::Clock::today());
}

void TDateSelector::setDate(const QDate& date) {
  // An invalid date leaves the selection and the label as they were.
  if (!date.isValid()) return;
  // No selectionChanged arrives when the date equals the current selection, as today's date may on
  // the first call, so the label is set here as well.
  calendar_->setSelectedDate(date);
  // The calendar keeps dates within its range; show what it holds.
  showDate();
}

QDate TDateSelector::date() const {
  return calendar_->selectedDate();
}

QString TDateSelector::storedResult(int result) const {
  // Ok gives the date as stored text. No Date gives an empty but non-null string, and any other
  // result a null one, so a caller can use isNull() to tell removing the date from leaving it.
  if (result == kOk) return data::dateToStoredText(date());
  if (result == kNoDate) return QStringLiteral("");
  return QString();
}

void TDateSelector::reject() {
  // Esc and the close box return kCancel here, not QDialog's Rejected.
  done(kCancel);
}

void TDateSelector::showDate() {
  // A long date in the user's default locale.
  dateLabel_->setText(QLocale().toString(date(), QLocale::LongFormat));
}

}  // namespace reports
