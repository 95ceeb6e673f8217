// TGetFirstLastZip, "New Record": asked before a record is added when the user wants the city
// and state filled from a ZIP code, a duplicate-name check, or both. Shows the
// ZIP editor only for the first, the name editors only for the second.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Help;
}

namespace mainwindow {

struct NewRecordAsk {
  bool zip = false;    // PlugCityState
  bool names = false;  // AutoDupCheck
  // Widths of LNAME, FNAME and ZIP in the open file.
  int lastWidth = 30;
  int firstWidth = 30;
  int zipWidth = 10;
};

class TGetFirstLastZip : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 1133;

  TGetFirstLastZip(const NewRecordAsk& ask, platform::Help* help, QWidget* parent = nullptr);

  // As typed; empty for an editor that is not shown.
  QString last() const;
  QString first() const;
  QString zip() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  NewRecordAsk ask_;
  platform::Help* help_;
  QLineEdit* lastEdit_ = nullptr;
  QLineEdit* firstEdit_ = nullptr;
  QLineEdit* zipEdit_ = nullptr;
  QPushButton* okButton_ = nullptr;
};

}  // namespace mainwindow
