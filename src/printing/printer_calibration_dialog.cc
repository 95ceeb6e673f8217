/*
 * Builds the calibration dialog: a printer list, four edits whose texts PrinterCalibrationEntry
 * reads, a preview picture and commands to print a test page, reset and save. Choosing a printer
 * (showPrinter) records the test page once for that printer and loads its stored calibration into
 * the edits. Each edit change then redraws the preview from that recording with the typed values
 * applied, without recording again. Printing and Ok both read the values through readValues, which
 * tells the user about a bad field and puts the cursor there. Ok writes the values for the
 * selected printer and closes only when that write succeeded.
 */
#include "printing/printer_calibration_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/printer_settings.h"
#include "data/settings.h"
#include "platform/canvas_painter.h"
#include "platform/canvas_test_page.h"
#include "platform/help_buttons.h"
#include "platform/printers.h"
#include "platform/recording_canvas.h"
#include "platform/ui.h"
#include "printing/printer_calibration.h"

namespace printing {
namespace {

// The test page recorded for the picture, naming the printer it is for.
class TestPageRecorder : public platform::RecordingCanvas {
 public:
  explicit TestPageRecorder(QString printer) : printer_(std::move(printer)) {}
  QStringList printerNames() const override { return {printer_}; }
  // An empty name reports no printer chosen (-1); any other name is the single listed printer at
  // index 0.
  int printerIndex() const override { return printer_.isEmpty() ? -1 : 0; }

 private:
  QString printer_;
};

// The texts each calibration edit gets; kFields[i] belongs to edits_[i], so read()'s badField
// names the matching edit.
struct FieldText {
  const char* objectName;
  const char* label;
  const char* whatsThis;
};

// Must stay in the order of PrinterCalibrationEntry::Field with exactly four entries, because the
// loops over 4 index both this table and edits_ with the same i.
const FieldText kFields[] = {
    {"RightEdit", "The 1-inch mark of the top ruler lies (inches to the right):",
     "How far the 1-inch mark of the top ruler lies to the right of where it should, "
     "measured from the sheet's left edge on a test page printed with the values reset. "
     "Negative when it lies to the left."},
    {"DownEdit", "The 2-inch mark of the left ruler lies (inches lower):",
     "How far the 2-inch mark of the left ruler lies below where it should, measured from "
     "the sheet's top edge on a test page printed with the values reset. Negative when it "
     "lies higher."},
    {"ScaleAcrossEdit", "Scale across (1 = as designed):",
     "Makes everything wider (above 1) or narrower (below 1), from the sheet's left edge."},
    {"ScaleDownEdit", "Scale down (1 = as designed):",
     "Makes everything taller (above 1) or shorter (below 1), from the sheet's top edge."},
};

}  // namespace

PrinterCalibrationDialog::PrinterCalibrationDialog(const PrintServices& services,
                                                   platform::Help* help, QWidget* parent)
    : QDialog(parent), services_(services) {
  setWindowTitle(QStringLiteral("Printer Calibration"));
  setObjectName(QStringLiteral("PrinterCalibrationDialog"));
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  outer->addLayout(left);

  auto* form = new QFormLayout;
  left->addLayout(form);
  printerList_ = new QComboBox(this);
  printerList_->setObjectName(QStringLiteral("PrinterList"));
  printerList_->setWhatsThis(QStringLiteral("The printer whose calibration you set."));
  // Without printers the list stays empty and the first showPrinter runs with an empty name.
  if (services_.printers) {
    printerList_->addItems(services_.printers->printerNames());
    // When the current printer is not listed, findText gives -1 and the list keeps the first entry
    // that addItems selected.
    const int i = printerList_->findText(services_.printers->currentPrinter());
    if (i >= 0) printerList_->setCurrentIndex(i);
  }
  form->addRow(QStringLiteral("&Printer:"), printerList_);
  for (int i = 0; i < 4; ++i) {
    edits_[i] = new QLineEdit(this);
    edits_[i]->setObjectName(QString::fromLatin1(kFields[i].objectName));
    edits_[i]->setWhatsThis(QString::fromLatin1(kFields[i].whatsThis));
    form->addRow(QString::fromLatin1(kFields[i].label), edits_[i]);
    // Every setText, from showPrinter or reset, therefore redraws the preview, but only when the
    // text actually changes.
    connect(edits_[i], &QLineEdit::textChanged, this, &PrinterCalibrationDialog::updatePreview);
  }
  auto* note = new QLabel(
      QStringLiteral("Reset, print the test page, measure it with a ruler and enter what you "
                     "measured. Print it again to check: the marks then lie where they "
                     "belong."),
      this);
  note->setWordWrap(true);
  left->addWidget(note);

  auto* commands = new QHBoxLayout;
  left->addLayout(commands);
  auto* testPage = new QPushButton(QStringLiteral("Print &Test Page"), this);
  testPage->setObjectName(QStringLiteral("TestPageButton"));
  testPage->setWhatsThis(
      QStringLiteral("Prints the test page on the selected printer with the values shown."));
  connect(testPage, &QPushButton::clicked, this, &PrinterCalibrationDialog::printTestPage);
  commands->addWidget(testPage);
  auto* resetButton = new QPushButton(QStringLiteral("&Reset"), this);
  resetButton->setObjectName(QStringLiteral("ResetButton"));
  resetButton->setWhatsThis(QStringLiteral("Sets the values to no correction."));
  connect(resetButton, &QPushButton::clicked, this, &PrinterCalibrationDialog::reset);
  commands->addWidget(resetButton);

  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("OkButton"));
  ok->setWhatsThis(QStringLiteral("Keeps the values for the selected printer."));
  auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  cancel->setWhatsThis(QStringLiteral("Closes the window without keeping anything."));
  const platform::HelpButtons helpButtons =
      platform::makeHelpButtons(this, help, kPrinterCalibrationHelpContext,
                                QStringLiteral("Opens help on calibrating a printer."));
  buttons->addButton(helpButtons.help, QDialogButtonBox::HelpRole);
  // Ok goes to the accept override, which can keep the dialog open; Cancel closes at once.
  connect(buttons, &QDialogButtonBox::accepted, this, &PrinterCalibrationDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(buttons);
  bottom->addWidget(helpButtons.mouseHelp);
  left->addLayout(bottom);

  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("PreviewPicture"));
  picture_->setWhatsThis(
      QStringLiteral("The test page as the corrected printer output places it on the sheet; "
                     "the red square is where the one-inch square belongs."));
  outer->addWidget(picture_);

  // Connected only after the edits and the picture exist, because showPrinter writes into both;
  // the explicit call then fills them for the starting printer.
  connect(printerList_, &QComboBox::currentTextChanged, this,
          &PrinterCalibrationDialog::showPrinter);
  showPrinter(printerList_->currentText());
}

PrinterCalibrationDialog::~PrinterCalibrationDialog() = default;

void PrinterCalibrationDialog::showPrinter(const QString& name) {
  // The test page is recorded once for each printer shown; the picture
  // redraws it for each value typed.
  TestPageRecorder recorder(name);
  recorder.setTitle(QStringLiteral("Printer Test Page"));
  recorder.onPrint = [](platform::PrintCanvas& c) { platform::drawTestPage(c); };
  // A job that does not complete leaves testPage_ as it was: the previous printer's recording, or
  // null, which updatePreview treats as nothing to draw.
  if (recorder.runPrintJob().completed()) testPage_ = recorder.recording();
  // The settings file is read anew for each printer shown; values is indexed 0 to 3, so texts()
  // must give four strings.
  const QStringList values = PrinterCalibrationEntry::texts(
      data::printerCalibration(data::Settings(services_.settingsPath), name));
  for (int i = 0; i < 4; ++i) edits_[i]->setText(values[i]);
  // Needed even after the setText calls: setText emits nothing when a text is unchanged, yet the
  // recording may be new.
  updatePreview();
}

QStringList PrinterCalibrationDialog::texts() const {
  QStringList out;
  for (const QLineEdit* e : edits_) out << e->text();
  return out;
}

bool PrinterCalibrationDialog::readValues(platform::Calibration* out) {
  // Starts at 0, so the first edit gets the cursor unless read names another field. The cursor
  // moves even when there is no Ui to show the message.
  int bad = 0;
  const QString message = PrinterCalibrationEntry::read(texts(), out, &bad);
  if (message.isEmpty()) return true;
  if (services_.ui) services_.ui->infoBox(message);
  edits_[bad]->setFocus();
  edits_[bad]->selectAll();
  return false;
}

void PrinterCalibrationDialog::reset() {
  // The texts of a default calibration, the "no correction" values. The preview follows through
  // the textChanged connections rather than a direct call.
  const QStringList none = PrinterCalibrationEntry::texts({});
  for (int i = 0; i < 4; ++i) edits_[i]->setText(none[i]);
}

void PrinterCalibrationDialog::updatePreview() {
  platform::Calibration c;
  // Half-typed values leave the picture as it was; Ok and Print say why.
  if (!testPage_ || testPage_->pages.empty() ||
      !PrinterCalibrationEntry::read(texts(), &c).isEmpty())
    return;
  // Example: an 8.5 x 11 inch sheet at 40 dpi gives a 340 x 440 preview, drawn first at 1360 x
  // 1760 (160 dpi).
  const QSizeF sheet(testPage_->sheet.widthInches(), testPage_->sheet.heightInches());
  const QSize size(qRound(sheet.width() * kPreviewDpi), qRound(sheet.height() * kPreviewDpi));
  // Drawn four times as fine, then made small, so that its small text keeps
  // its shape. The image's own resolution is the one drawn at: text sizes are
  // points, and an image that says otherwise would draw them too large.
  constexpr int kFiner = 4;
  const double dpi = kPreviewDpi * kFiner;
  QImage fine(size * kFiner, QImage::Format_RGB32);
  fine.setDotsPerMeterX(qRound(dpi / 0.0254));
  fine.setDotsPerMeterY(qRound(dpi / 0.0254));
  fine.fill(Qt::white);
  QPainter painter(&fine);
  painter.setRenderHint(QPainter::Antialiasing);
  // The square's true place goes under the page, so the page's own lines
  // stay visible where they cover it.
  painter.setPen(QPen(Qt::red, kFiner));
  // The square from 2 to 3 inches across and down, drawn before the world transform is set so the
  // calibration never moves it.
  painter.drawRect(QRectF(2 * dpi, 2 * dpi, dpi, dpi));
  QTransform t;
  // Translate then scale maps a point p to offset * dpi + scale * p, the canvas's offset + scale *
  // p in pixels. Example: offsetX -0.1 with scale 1 moves the page 16 fine pixels (4 preview
  // pixels) to the left.
  t.translate(c.offsetX * dpi, c.offsetY * dpi);
  t.scale(c.scaleX, c.scaleY);
  painter.setWorldTransform(t);
  // Only the first recorded page is painted.
  platform::OpPainter(painter, dpi, dpi).paintPage(testPage_->pages.front());
  painter.end();
  preview_ = fine.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QPainter frame(&preview_);
  frame.setPen(QPen(Qt::darkGray, 1));
  // Shrunk by one pixel so the right and bottom lines fall on the last pixel column and row
  // instead of outside the image.
  frame.drawRect(preview_.rect().adjusted(0, 0, -1, -1));
  frame.end();
  picture_->setPixmap(QPixmap::fromImage(preview_));
  // The whole sheet, whatever room the window had for it before.
  picture_->setMinimumSize(preview_.size());
}

void PrinterCalibrationDialog::printTestPage() {
  platform::Calibration c;
  // Bad values stop the command before any printer is touched.
  if (!readValues(&c) || !services_.printers) return;
  const QString name = printerList_->currentText();
  // The program's current printer stays what the print screens chose.
  const QString wasCurrent = services_.printers->currentPrinter();
  auto canvas = makePrinterCanvas(services_);
  if (canvas->selectPrinter(name)) {
    // The page shows the values entered, so they can be checked before Ok.
    canvas->setCalibrationSource([c](const QString&) { return c; });
    canvas->setTitle(QStringLiteral("Printer Test Page"));
    canvas->onPrint = [](platform::PrintCanvas& p) { platform::drawTestPage(p); };
    canvas->runPrintJob();  // a failure has been shown by the canvas
    // Taken whatever the job's outcome.
    lastPdf_ = canvas->writtenPdf();
  } else if (services_.ui) {
    services_.ui->infoBox(QStringLiteral("The printer \"%1\" is not available.").arg(name));
  }
  // Put back whether or not the chosen printer could be selected, but only when there was a
  // current printer to restore.
  if (!wasCurrent.isEmpty()) services_.printers->selectPrinter(wasCurrent);
}

void PrinterCalibrationDialog::accept() {
  platform::Calibration c;
  if (!readValues(&c)) return;
  data::Settings settings(services_.settingsPath);
  // Stored under the printer listed now; a failed write keeps the dialog open with the values
  // still in place.
  if (!data::writePrinterCalibration(settings, printerList_->currentText(), c)) {
    if (services_.ui)
      services_.ui->infoBox(QStringLiteral("The calibration could not be saved in \"%1\".")
                                .arg(services_.settingsPath));
    return;
  }
  QDialog::accept();
}

}  // namespace printing
