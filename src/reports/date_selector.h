// TDateSelector, "Select a Date": the record date picker. A calendar headed by the chosen
// date in the long date format, with buttons that step a month or a year.
#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;

namespace platform {
class Help;
}

namespace reports {

class TDateSelector : public QDialog {
  Q_OBJECT

 public:
  // Results of exec().
  enum Result { kOk = 1, kCancel = 2, kNoDate = 99 };
  static constexpr int kHelpContext = 1131;

  explicit TDateSelector(platform::Help* help, QWidget* parent = nullptr);

  // Starts on a stored date (yyyymmdd) when it is a valid date, else today.
  void setStoredDate(const QString& stored);
  void setDate(const QDate& date);
  QDate date() const;

  // What the record's DATE becomes for a result: the stored date for kOk,
  // blank for kNoDate; null for kCancel (nothing changes).
  QString storedResult(int result) const;

  void reject() override;

 private:
  void showDate();

  platform::Help* help_;
  QCalendarWidget* calendar_ = nullptr;
  QLabel* dateLabel_ = nullptr;
};

}  // namespace reports
