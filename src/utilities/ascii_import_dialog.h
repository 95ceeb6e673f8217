// "ASCII File Import" (TAsciiImport): choosing the file, pairing its
// columns (TAsciiMatch) and the run with its gauge and Cancel. The work is
// AsciiImport's.
#pragma once

#include <QDialog>

#include "data/apollo.h"
#include "platform/help.h"
#include "platform/ui.h"
#include "utilities/ascii_import.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace utilities {

inline constexpr int kAsciiImportHelpContext = 1023;

class TAsciiImport : public QDialog {
  Q_OBJECT

 public:
  // engine: over the destination, the address file the main window opened
  // exclusively in a cursor of the dialog's own, with the main window's
  // display labels and visibility.
  TAsciiImport(data::Apollo& engine, platform::Ui& ui, platform::Help* help,
               QWidget* parent = nullptr);

  bool importing() const { return importing_; }
  bool rebuilding() const { return rebuilding_; }
  const AsciiImport& import() const { return import_; }
  const AsciiImport::Outcome& outcome() const { return outcome_; }

  // Called with the match window before it runs (tests drive it there).
  std::function<void(QDialog&)> onMatchShown;

 public slots:
  // Ignored while the indexes are rebuilt; during the import it asks the
  // run to stop after the current record; otherwise it closes the window.
  void reject() override;

 private:
  void selectClick();
  void matchClick();
  void importClick();
  void showPath();

  AsciiImport import_;
  data::Apollo& engine_;
  platform::Ui& ui_;
  platform::Help* help_;
  QString folder_;
  bool importing_ = false;
  bool cancelRequested_ = false;
  bool rebuilding_ = false;
  AsciiImport::Outcome outcome_;

  QLabel* fileName_ = nullptr;
  QLabel* status_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QPushButton* select_ = nullptr;
  QPushButton* match_ = nullptr;
  QPushButton* importButton_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QToolButton* mouseHelpButton_ = nullptr;
};

}  // namespace utilities
