// "Convert Case" (TConvertToUpper): the columns, records and conversion to
// choose, then the run with its gauge and Cancel. The work is
// CaseConversion's.
#pragma once

#include <QDialog>
#include <QList>

#include "data/apollo.h"
#include "platform/help.h"
#include "platform/ui.h"
#include "utilities/case_conversion.h"

class QCheckBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace utilities {

inline constexpr int kConvertCaseHelpContext = 1170;

class TConvertToUpper : public QDialog {
  Q_OBJECT

 public:
  // engine: the address file's, lent for the run. filterSet: a filter is
  // set on the file, so "All Records Matching Filter" can be chosen.
  TConvertToUpper(data::Apollo& engine, bool filterSet, platform::Ui& ui, platform::Help* help,
                  QWidget* parent = nullptr);

  bool running() const { return running_; }
  const CaseConversion::Outcome& outcome() const { return outcome_; }

 public slots:
  // Esc or closing the window: while converting it is the Cancel button.
  void reject() override;

 private:
  void convertButtonClick();
  void cancelButtonClick();
  void cAllClick();
  QStringList tickedFields() const;
  CaseKind kind() const;
  CaseRecords records() const;

  CaseConversion conversion_;
  platform::Ui& ui_;
  bool running_ = false;
  bool cancelRequested_ = false;
  CaseConversion::Outcome outcome_;

  QList<QCheckBox*> columns_;
  QCheckBox* all_ = nullptr;
  QRadioButton* currentRecord_ = nullptr;
  QRadioButton* allRecords_ = nullptr;
  QRadioButton* filterRecords_ = nullptr;
  QRadioButton* upper_ = nullptr;
  QRadioButton* firstCapital_ = nullptr;
  QRadioButton* lower_ = nullptr;
  QWidget* options_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QPushButton* convertButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QToolButton* mouseHelpButton_ = nullptr;
};

}  // namespace utilities
