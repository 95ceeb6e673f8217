// "Search": jumps to the first record whose key in a chosen sort order
// starts with the typed text.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;

namespace platform {
class Help;
}

namespace mainwindow {

class TAddressMain;

inline constexpr int kSearchHelpContext = 1140;

class TSearchBox : public QDialog {
  Q_OBJECT

 public:
  // orderName is the order selected at first (the one the Sort menu ticks).
  TSearchBox(const QString& orderName, platform::Help& help, QWidget* parent = nullptr);

  QString orderName() const;
  QString text() const;

 private:
  void orderChanged();

  platform::Help& help_;
  QComboBox* order_ = nullptr;
  QLabel* prompt_ = nullptr;
  QLineEdit* text_ = nullptr;
};

// Puts the window in the order and goes to the first record whose key
// starts with text (upper-cased, soft seek); when there is none the record
// that was current stays current. True when a record was found.
bool searchStartingWith(TAddressMain& window, const QString& orderName, const QString& text);

// The Search button and menu entry: runs the dialog and searches on Ok.
void searchButtonClick(TAddressMain& window);

}  // namespace mainwindow
