// "Specify Field Lengths": the widths new address files give their 18 text
// fields whose width the user chooses. A box left with anything but a whole
// number from 10 to 80 goes back to its last good width.
#pragma once

#include <QDialog>
#include <QList>

#include "data/new_file_widths.h"
#include "platform/help.h"

class QCheckBox;
class QLineEdit;

namespace mainwindow {

inline constexpr int kFieldLengthsHelpContext = 1104;
inline constexpr int kFieldLengthMin = 10;
inline constexpr int kFieldLengthMax = 80;

// "Defaults" of this dialog: the new-file defaults, except a fax number of 30.
data::NewFileWidths fieldLengthDefaults();

// The width a box's text gives, or 0 when the text is not a whole number
// from 10 to 80.
int parseFieldLength(const QString& text);

class TSpecifyFieldLengths : public QDialog {
  Q_OBJECT

 public:
  TSpecifyFieldLengths(const data::NewFileWidths& widths, platform::Help& help,
                       QWidget* parent = nullptr);

  // The widths as the dialog left them: the boxes' numbers after "Ok", the
  // defaults after "Defaults" (a later "Cancel" keeps them), else the widths
  // it was given.
  const data::NewFileWidths& widths() const { return widths_; }
  // "Use these settings for all new databases".
  bool useForAll() const;

  void accept() override;
  void defaultsClick();

 private:
  struct Box {
    QString field;
    QLineEdit* edit = nullptr;
  };
  void showWidths();
  // Puts back a box's last good width when its text is out of range.
  void checkBox(const Box& box);

  data::NewFileWidths widths_;
  // What each box falls back to: the widths shown on opening or by the last
  // "Defaults".
  data::NewFileWidths fallback_;
  platform::Help& help_;
  QList<Box> boxes_;
  QCheckBox* useForAll_ = nullptr;
};

}  // namespace mainwindow
