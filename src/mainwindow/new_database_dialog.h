// TNewDataBaseName, "Create new database": asks for the name of a new address file and, on
// request, the widths of its text fields. The caller creates the file.
#pragma once

#include <QDialog>
#include <QString>

#include "data/new_file_widths.h"
#include "data/settings.h"
#include "platform/help.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace mainwindow {

inline constexpr int kNewDatabaseHelpContext = 1103;

class TNewDataBaseName : public QDialog {
  Q_OBJECT

 public:
  // Loads the new-file widths from settings; "Specify Field Lengths" saves
  // them there when the user asks for it.
  TNewDataBaseName(data::Settings& settings, platform::Help& help, QWidget* parent = nullptr);

  // Puts the proposed name into the name box.
  void setName(const QString& name);
  QString name() const;
  // The widths the new file gets, whether or not they were saved.
  const data::NewFileWidths& widths() const { return widths_; }

  // "Specify Field Lengths": runs that dialog (modal) and takes its widths.
  void specifyFieldLengthsClick();

 private:
  void nameChanged();

  data::Settings& settings_;
  platform::Help& help_;
  data::NewFileWidths widths_;
  QLineEdit* nameEdit_ = nullptr;
  QLabel* note_ = nullptr;
  QPushButton* okButton_ = nullptr;
};

}  // namespace mainwindow
