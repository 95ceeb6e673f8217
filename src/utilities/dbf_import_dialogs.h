// The DBF imports' windows: "DBF File Import" (TDBFImport, any DBF table with
// its fields paired in TDBFMatch) and "Import Quillpost 1.x DBF" / "Import
// Quillpost 2.x DBF" (TImportOlder). DbfImportWindow holds what both show and
// do: the file chosen, the run with its gauge, Cancel and the rebuild.
#pragma once

#include <QDialog>
#include <memory>

#include "data/apollo.h"
#include "platform/help.h"
#include "platform/ui.h"
#include "utilities/dbf_import.h"
#include "utilities/dbf_match_dialog.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace utilities {

inline constexpr int kDbfImportHelpContext = 1021;
inline constexpr int kImportOlderHelpContext = 1092;

class DbfImportWindow : public QDialog {
  Q_OBJECT

 public:
  bool importing() const { return importing_; }
  bool rebuilding() const { return rebuilding_; }
  QString path() const { return path_; }
  const ImportOutcome& outcome() const { return outcome_; }

 public slots:
  // Cancel or Esc: nothing while the indexes are rebuilt, a stop after the
  // current record while importing, else the window closes.
  void reject() override;

 protected:
  // engine: over the cursor the records go into.
  DbfImportWindow(data::Apollo& engine, platform::Ui& ui, platform::Help* help, int helpContext,
                  const QString& helpText, QWidget* parent);

  // The open dialog in the working folder; the previous path when cancelled.
  QString chooseFile(const QString& filter) const;
  // Opens path as the source, refusing the address file itself, a file the
  // engine cannot open and one without records. False when refused (the
  // name is cleared and the user told).
  bool openSource(const QString& path);
  void clearSource();
  // The run: buttons away, the loop, the closing messages, the rebuild.
  void runImport(const std::function<ImportOutcome(const ImportStep&)>& loop);

  data::Apollo& engine_;
  platform::Ui& ui_;
  std::unique_ptr<xbase::Table> source_;
  QString path_;
  QLabel* fileName_ = nullptr;
  QLabel* status_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QPushButton* select_ = nullptr;
  QPushButton* import_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* help_ = nullptr;
  QToolButton* mouseHelp_ = nullptr;
  QWidget* fileRow_ = nullptr;

 private:
  bool importing_ = false;
  bool cancelRequested_ = false;
  bool rebuilding_ = false;
  ImportOutcome outcome_;
};

class TDBFImport : public DbfImportWindow {
  Q_OBJECT

 public:
  // engine: over the address file, opened exclusively in the dialog's cursor
  // with the main window's labels and visibility.
  TDBFImport(data::Apollo& engine, platform::Ui& ui, platform::Help* help,
             QWidget* parent = nullptr);

  const DbfPairing& pairing() const { return pairing_; }

 private:
  void selectClick();
  void matchClick();
  void importClick();

  QPushButton* match_ = nullptr;
  DbfPairing pairing_;
  platform::Help* helpViewer_ = nullptr;
};

class TImportOlder : public DbfImportWindow {
  Q_OBJECT

 public:
  // engine: over the main window's own cursor, its view cleared.
  TImportOlder(OlderVersion version, data::Apollo& engine, platform::Ui& ui, platform::Help* help,
               QWidget* parent = nullptr);

 private:
  void selectClick();
  void importClick();

  OlderVersion version_;
};

}  // namespace utilities
