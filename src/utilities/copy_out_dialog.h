// "Copy Records Out" (TCopyOut): the kind of copy, the target chosen with
// Save As, then the copy with its gauge and a Cancel that asks first. The
// work is CopyOut's.
#pragma once

#include <QDialog>

#include "data/apollo.h"
#include "platform/help.h"
#include "platform/ui.h"
#include "utilities/copy_out.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace utilities {

inline constexpr int kCopyOutHelpContext = 1047;

class TCopyOut : public QDialog {
  Q_OBJECT

 public:
  // engine: over the main window's cursor, its view and order the records
  // to copy. programFolder: where the save dialog starts.
  TCopyOut(data::Apollo& engine, const QString& programFolder, platform::Ui& ui,
           platform::Help* help, QWidget* parent = nullptr);

  bool copying() const { return copying_; }
  QString fileName() const;
  const CopyOut::Outcome& outcome() const { return outcome_; }

 public slots:
  // Cancel or Esc: while copying, asks and stops after the current record;
  // else the window closes.
  void reject() override;

 private:
  void saveAsClick();
  CopyKind kind() const;

  CopyOut copyOut_;
  platform::Ui& ui_;
  QString folder_;
  bool copying_ = false;
  bool cancelConfirmed_ = false;
  CopyOut::Outcome outcome_;

  QWidget* setup_ = nullptr;
  QRadioButton* toDbf_ = nullptr;
  QRadioButton* toText_ = nullptr;
  QLabel* fileName_ = nullptr;
  QWidget* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QPushButton* saveAs_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* help_ = nullptr;
  QToolButton* mouseHelp_ = nullptr;
};

}  // namespace utilities
