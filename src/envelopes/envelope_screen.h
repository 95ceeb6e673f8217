// "Print Envelope" (TQPEnvelopes): the list of envelope designs with the
// selected one shown at 30% filled with the current address record, the
// record's name and city with buttons to walk the address file, New,
// Modify, Delete and Clone, the records to print, Printer Setup and Printer
// Calibration, and Print and Preview. The work on the designs is
// EnvelopeDesigns', the run EnvelopePrintJob's.
#pragma once

#include <QDialog>
#include <memory>

#include "envelopes/envelope_design_screen.h"
#include "envelopes/envelope_designs.h"
#include "envelopes/envelope_print_job.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace data {
class Apollo;
class RecordCursor;
}  // namespace data
namespace platform {
class Help;
class PrintCanvas;
}  // namespace platform

namespace envelopes {

inline constexpr int kEnvelopeScreenHelpContext = 1082;

struct EnvelopeScreenContext {
  data::RecordCursor* envelopes = nullptr;  // ENVELOPE.DBF, view and order set
  data::Apollo* address = nullptr;          // the address file's engine (Apollo1)
  printing::PrintServices services;
  platform::Help* help = nullptr;
  QString programFolder;        // ends in "/"
  bool filterAvailable = true;  // the main window has a filter
  // Unset members are the program's own: the Envelope Size dialog and the
  // envelope design screen.
  EnvelopeDesignHooks hooks;
  // Unset members are the program's own; an unset prePrint is
  // TEnvelopePrePrint.
  EnvelopePrintHooks printHooks;
  // The canvas envelopes print on; unset: the program's printer canvas.
  std::function<std::unique_ptr<platform::PrintCanvas>()> printerCanvas;
};

class TQPEnvelopes : public QDialog {
  Q_OBJECT

 public:
  explicit TQPEnvelopes(const EnvelopeScreenContext& context, QWidget* parent = nullptr);
  ~TQPEnvelopes() override;

  // The commands, as the buttons give them.
  void newClick();
  void modifyClick();
  void deleteClick();
  void cloneClick();
  void printClick();
  void previewClick();
  void printerSetupClick();

  // The definition the screen works on (ReadEnvelopeSetup).
  const EnvelopeDefinition& working() const { return working_; }
  // The printer's sheet in screen pixels, as the design screen gets it.
  PrinterFrame printerFrame() const;
  platform::PrintCanvas& canvas() { return *canvas_; }
  TEnvelopePanel* displayPanel() const { return display_; }
  const QString& lastEndLine() const { return endLine_; }
  EnvelopeJobEnd lastEnd() const { return lastEnd_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void firstActivation();
  void reloadList();
  void SetEnvelopeButtons();
  void ReadEnvelopeSetup();
  void ShowDisplayEnvelope();
  void showRecord();
  void moveRecord(int which);
  void DoPrint(bool preview);
  printing::RecordScope scope() const;
  bool design(EnvelopeDefinition& def, const QString& path, bool isNew, QWidget* parent);

  EnvelopeScreenContext context_;
  std::unique_ptr<platform::PrintCanvas> canvas_;
  // The design printed from, and the one the display shows.
  std::unique_ptr<layout::Design> printDesign_;
  std::unique_ptr<layout::Design> displayDesign_;
  std::unique_ptr<EnvelopeDesigns> designs_;
  EnvelopeDefinition working_;
  EnvelopeFeed feed_;
  bool shown_ = false;
  bool activated_ = false;
  QString endLine_;
  EnvelopeJobEnd lastEnd_ = EnvelopeJobEnd::Completed;

  QListWidget* list_ = nullptr;
  TEnvelopePanel* display_ = nullptr;
  QLabel* recordTexts_[4] = {};
  QPushButton* newButton_ = nullptr;
  QPushButton* modifyButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QPushButton* cloneButton_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QPushButton* previewButton_ = nullptr;
  QGroupBox* whatToPrint_ = nullptr;
  QRadioButton* rbQAll_ = nullptr;
  QRadioButton* rbQFilter_ = nullptr;
  QRadioButton* rbQCurrent_ = nullptr;
  QCheckBox* startFromCurrent_ = nullptr;
};

}  // namespace envelopes
