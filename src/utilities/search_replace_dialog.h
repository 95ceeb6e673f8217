// "Search and Replace" (TSearchAndReplace): the column, the condition, the
// action and the records to choose, the question that says it all in plain
// words, then the run with its gauge. The work is SearchReplace's.
#pragma once

#include <QDialog>

#include "data/apollo.h"
#include "platform/help.h"
#include "platform/ui.h"
#include "utilities/search_replace.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace utilities {

inline constexpr int kSearchReplaceHelpContext = 1175;

class TSearchAndReplace : public QDialog {
  Q_OBJECT

 public:
  // engine: the address file's, lent for the run. filter: the main
  // window's filter expression, empty when none ("Records matching current
  // Filter" is then off).
  TSearchAndReplace(data::Apollo& engine, const QString& filter, platform::Ui& ui,
                    platform::Help* help, QWidget* parent = nullptr);

  bool running() const { return running_; }
  const SearchReplace::Outcome& outcome() const { return outcome_; }
  // What the window's choices ask for.
  ReplaceRequest request() const;

 public slots:
  // Esc or closing the window: nothing while replacing.
  void reject() override;

 private:
  void doitClick();
  void targetFieldClick();

  data::Apollo& engine_;
  SearchReplace replace_;
  QString filter_;
  platform::Ui& ui_;
  bool running_ = false;
  SearchReplace::Outcome outcome_;

  QWidget* options_ = nullptr;
  QComboBox* targetField_ = nullptr;
  QRadioButton* findExact_ = nullptr;
  QRadioButton* findPartial_ = nullptr;
  QLineEdit* findValue_ = nullptr;
  QCheckBox* caseSensitive_ = nullptr;
  QRadioButton* replaceWhole_ = nullptr;
  QRadioButton* replacePartial_ = nullptr;
  QLineEdit* replaceValue_ = nullptr;
  QRadioButton* replaceAll_ = nullptr;
  QRadioButton* replaceFilter_ = nullptr;
  QWidget* progressPanel_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QPushButton* doit_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QToolButton* mouseHelpButton_ = nullptr;
};

}  // namespace utilities
