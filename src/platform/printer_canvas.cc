#include "platform/printer_canvas.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinterInfo>

#include "platform/canvas_painter.h"
#include "platform/page_sizes.h"
#include "platform/printers.h"
#include "platform/ui.h"

namespace platform {
namespace {

const QString kNoPrinters = QStringLiteral("No printers are defined, aborting print job.");

// Qt's CUPS print engine takes extra job options (name, value, name,
// value...) under this property; it is how a named paper source reaches the
// queue, which QPrinter's fixed list of sources cannot name.
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// PDF output is written at this resolution; positions are doubles, so it
// only bounds how finely pen widths of whole pixels can be asked for.
constexpr int kPdfDpi = 1200;

// Whether path names something other than a plain file or a folder (after
// links): a FIFO, a device, a socket.
bool isSpecialFile(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

}  // namespace

QString askPdfFileName(Ui& ui, const QString& caption) {
  for (;;) {
    QString path = ui.saveFileName(caption, QDir::homePath(), QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty()) return {};
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    if (!QFileInfo::exists(path)) return path;
    if (ui.noYesBox(QStringLiteral("The file \"%1\" already exists.\r\nDo you want to replace it?")
                        .arg(QDir::toNativeSeparators(path)),
                    caption)) {
      return path;
    }
  }
}

PrinterCanvas::PrinterCanvas(Printers& printers, Ui* ui) : printers_(printers) {
  setUi(ui);
  printer_.setFullPage(true);
  if (printers_.currentPrinter().isEmpty()) printers_.selectDefaultPrinter();
  followCurrentPrinter();
  refreshPrinter();
}

PrinterCanvas::~PrinterCanvas() {
  opPainter_.reset();
  if (painter_.isActive()) painter_.end();
  pdfWriter_.reset();
  dropPdfFile();
}

bool PrinterCanvas::isPdfPrinter() const {
  return Printers::isPdfPrinter(current_);
}

QStringList PrinterCanvas::printerNames() const {
  return printers_.printerNames();
}

int PrinterCanvas::printerIndex() const {
  return printers_.printerNames().indexOf(printers_.currentPrinter());
}

bool PrinterCanvas::selectPrinter(const QString& name) {
  if (!printers_.selectPrinter(name)) return false;
  followCurrentPrinter();
  return true;
}

void PrinterCanvas::followCurrentPrinter() {
  const QString name = printers_.currentPrinter();
  if (name == current_) return;
  current_ = name;
  // A printer's own paper source, never the previous printer's.
  bin_ = isPdfPrinter() || name.isEmpty() ? QString() : printers_.bins(name).current;
  setUpQPrinter();
}

void PrinterCanvas::setUpQPrinter() {
  if (isPdfPrinter() || current_.isEmpty()) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
  } else {
    printer_.setOutputFormat(QPrinter::NativeFormat);
    printer_.setPrinterName(current_);
  }
  printer_.setFullPage(true);
  applyPageToPrinter();
  refreshPrinter();
}

QStringList PrinterCanvas::binNames() const {
  if (current_.isEmpty() || isPdfPrinter()) return {};
  return printers_.bins(current_).names;
}

bool PrinterCanvas::selectBin(const QString& name) {
  const QStringList bins = binNames();
  for (const QString& b : bins) {
    if (b.compare(name, Qt::CaseInsensitive) == 0) {
      bin_ = b;
      return true;
    }
  }
  return false;
}

QStringList PrinterCanvas::paperNames() const {
  QStringList names;
  if (!current_.isEmpty() && !isPdfPrinter()) {
    for (const QPageSize& s : QPrinterInfo::printerInfo(current_).supportedPageSizes()) {
      names << s.name();
    }
    if (!names.isEmpty()) return names;
  }
  for (int code = 1; code < 100; ++code) {
    if (auto size = pageSizeForCode(code)) names << size->name();
  }
  return names;
}

bool PrinterCanvas::selectPaper(const QString& name) {
  auto pick = [&](const QPageSize& size) {
    mutableSheet().pageSize = size;
    applyPageToPrinter();
    refreshPrinter();
    return true;
  };
  if (!current_.isEmpty() && !isPdfPrinter()) {
    for (const QPageSize& s : QPrinterInfo::printerInfo(current_).supportedPageSizes()) {
      if (s.name().compare(name, Qt::CaseInsensitive) == 0) return pick(s);
    }
  }
  for (int code = 1; code < 100; ++code) {
    auto size = pageSizeForCode(code);
    if (size && size->name().compare(name, Qt::CaseInsensitive) == 0) return pick(*size);
  }
  return false;
}

bool PrinterCanvas::setPaperSize(int code, double width, double height) {
  if (!PrintCanvas::setPaperSize(code, width, height)) return false;
  applyPageToPrinter();
  refreshPrinter();
  return true;
}

void PrinterCanvas::setOrientation(QPageLayout::Orientation o) {
  PrintCanvas::setOrientation(o);
  applyPageToPrinter();
  refreshPrinter();
}

void PrinterCanvas::setSheet(const Sheet& sheet) {
  mutableSheet().pageSize = sheet.pageSize;
  mutableSheet().orientation = sheet.orientation;
  applyPageToPrinter();
  refreshPrinter();
}

void PrinterCanvas::applyPageToPrinter() {
  const Sheet& s = sheet();
  printer_.setPageSize(s.pageSize);
  printer_.setPageOrientation(s.orientation);
  printer_.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
}

void PrinterCanvas::refreshPrinter() {
  followCurrentPrinter();
  Sheet& s = mutableSheet();
  if (current_.isEmpty() || isPdfPrinter()) {
    s.unprintableLeft = s.unprintableTop = s.unprintableRight = s.unprintableBottom = 0;
    s.dpiX = s.dpiY = kPdfDpi;
    return;
  }
  const QPageLayout layout = printer_.pageLayout();
  s.pageSize = layout.pageSize();
  s.orientation = layout.orientation();
  QPageLayout inches = layout;
  inches.setUnits(QPageLayout::Inch);
  const QMarginsF m = inches.minimumMargins();
  s.unprintableLeft = m.left();
  s.unprintableTop = m.top();
  s.unprintableRight = m.right();
  s.unprintableBottom = m.bottom();
  s.dpiX = s.dpiY = printer_.resolution() > 0 ? printer_.resolution() : 300;
}

bool PrinterCanvas::showPrintDialog() {
  if (!ui()) return true;  // nobody to ask: the current printer as it is
  PrintChoice choice;
  if (ui()->printDialog(printer_, printers_.printerNames().contains(kPdfPrinterName), &choice) &&
      takePrintChoice(choice)) {
    return true;
  }
  // The dialog may have set the QPrinter up for another printer: a job
  // must still go where the canvas says.
  setUpQPrinter();
  return false;
}

bool PrinterCanvas::takePrintChoice(const PrintChoice& choice) {
  if (!selectPrinter(choice.printer)) {
    if (ui()) {
      ui()->infoBox(QStringLiteral("The printer \"%1\" is not available.").arg(choice.printer));
    }
    return false;
  }
  dialogPdfFile_ = isPdfPrinter() ? choice.pdfFile : QString();
  // A source the dialog offered is the queue's even when CUPS did not list
  // it among the media sources (a driver's own tray names).
  if (!isPdfPrinter() && !choice.bin.isEmpty() && !selectBin(choice.bin)) bin_ = choice.bin;
  setCopies(choice.copies);
  if (choice.pageSize.isValid()) mutableSheet().pageSize = choice.pageSize;
  mutableSheet().orientation = choice.orientation;
  printer_.setFullPage(true);
  applyPageToPrinter();
  refreshPrinter();
  return true;
}

bool PrinterCanvas::showPrinterSetupDialog() {
  QPageSetupDialog dialog(&printer_, ui() ? ui()->parentWindow() : nullptr);
  if (dialog.exec() != QDialog::Accepted) return false;
  mutableSheet().pageSize = printer_.pageLayout().pageSize();
  mutableSheet().orientation = printer_.pageLayout().orientation();
  printer_.setFullPage(true);
  applyPageToPrinter();
  refreshPrinter();
  return true;
}

PrintCanvas::Start PrinterCanvas::fail(const QString& message, QString* error) {
  *error = message;  // runPrintJob shows it
  return Start::Failed;
}

PrintCanvas::Start PrinterCanvas::startJob(QString* error) {
  writtenPdf_.clear();
  if (printers_.currentPrinter().isEmpty()) printers_.selectDefaultPrinter();
  followCurrentPrinter();
  if (current_.isEmpty()) return fail(kNoPrinters, error);
  calibration_ = calibrationSource_ ? calibrationSource_(current_) : Calibration{};
  return isPdfPrinter() ? startPdf(error) : startQueue(error);
}

PrintCanvas::Start PrinterCanvas::startPdf(QString* error) {
  // The print dialog's file was confirmed there; it serves this one job.
  QString path = dialogPdfFile_.isEmpty() ? pdfFileName_ : dialogPdfFile_;
  dialogPdfFile_.clear();
  if (path.isEmpty()) {
    if (!ui()) return fail(QStringLiteral("No file name was given for the PDF file."), error);
    path = askPdfFileName(*ui(), QStringLiteral("Print to PDF File"));
    if (path.isEmpty()) return Start::Cancelled;
  }
  // The pages go to a temporary file beside the target, which replaces the
  // target only when the job completes: an aborted or failed job leaves
  // nothing behind, and an older file of that name stays as it was. A pipe
  // or a device (a FIFO a script reads, /dev/stdout) is written in place
  // instead: a rename would put a plain file where the node was.
  if (isSpecialFile(path))
    pdfFile_ = std::make_unique<QFile>(path);
  else
    pdfFile_ = std::make_unique<QSaveFile>(path);
  if (!pdfFile_->open(QIODevice::WriteOnly)) {
    const QString why = pdfFile_->errorString();
    pdfFile_.reset();
    return fail(QStringLiteral("Unable to write the PDF file \"%1\":\r\n%2")
                    .arg(QDir::toNativeSeparators(path), why),
                error);
  }
  pdfWriter_ = std::make_unique<QPdfWriter>(pdfFile_.get());
  pdfWriter_->setResolution(kPdfDpi);
  pdfWriter_->setTitle(title());
  pdfWriter_->setCreator(QStringLiteral("Quillpost"));
  pdfWriter_->setPageLayout(
      QPageLayout(sheet().pageSize, sheet().orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Inch));
  if (!painter_.begin(pdfWriter_.get())) {
    pdfWriter_.reset();
    dropPdfFile();
    return fail(QStringLiteral("Unable to write the PDF file \"%1\".").arg(path), error);
  }
  applyCalibration();
  return Start::Started;
}

PrintCanvas::Start PrinterCanvas::startQueue(QString* error) {
  printer_.setDocName(title());
  printer_.setCopyCount(copies());
  printer_.setFullPage(true);
  applyPageToPrinter();
  if (!bin_.isEmpty() && printer_.printEngine()) {
    // The print dialog's options (pairs of name and value) stay; the paper
    // source is set unless the driver's own tray option already names it.
    QStringList options = printer_.printEngine()->property(kCupsOptions).toStringList();
    bool named = false;
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
      if (options[i] == QLatin1String("media-source")) {
        options[i + 1] = bin_;
        named = true;
      } else if (options[i] == QLatin1String("InputSlot")) {
        named = options[i + 1] == bin_;
      }
    }
    if (!named) options << QStringLiteral("media-source") << bin_;
    printer_.printEngine()->setProperty(kCupsOptions, options);
  }
  if (!painter_.begin(&printer_)) {
    return fail(QStringLiteral("Unable to print on \"%1\".").arg(current_), error);
  }
  refreshPrinter();
  applyCalibration();
  return Start::Started;
}

void PrinterCanvas::applyCalibration() {
  if (!opPainter_) {
    opPainter_ = std::make_unique<OpPainter>(painter_, painter_.device()->logicalDpiX(),
                                             painter_.device()->logicalDpiY());
  }
  QTransform t;
  const double dpiX = painter_.device()->logicalDpiX();
  const double dpiY = painter_.device()->logicalDpiY();
  t.translate(calibration_.offsetX * dpiX, calibration_.offsetY * dpiY);
  t.scale(calibration_.scaleX, calibration_.scaleY);
  painter_.setWorldTransform(t);
}

bool PrinterCanvas::startPage(QString* error) {
  bool ok = pdfWriter_ ? pdfWriter_->newPage() : printer_.newPage();
  if (!ok) {
    // A file written in place (a full device) fails as the pages go out.
    if (pdfFile_ && pdfFile_->error() != QFileDevice::NoError) {
      *error = QStringLiteral("Unable to write the PDF file \"%1\":\r\n%2")
                   .arg(QDir::toNativeSeparators(pdfFile_->fileName()), pdfFile_->errorString());
    } else {
      *error = QStringLiteral("The printer \"%1\" did not accept a new page.").arg(current_);
    }
    return false;
  }
  applyCalibration();
  return true;
}

bool PrinterCanvas::finishJob(bool discard, QString* error) {
  opPainter_.reset();
  if (pdfWriter_) {
    painter_.end();
    pdfWriter_.reset();
    if (discard) {
      dropPdfFile();
      return true;
    }
    const QString path = pdfFile_->fileName();
    bool ok = false;
    if (auto* save = qobject_cast<QSaveFile*>(pdfFile_.get())) {
      ok = save->commit();
    } else {
      // Written in place: a full device shows only when the last bytes
      // leave the buffer.
      ok = pdfFile_->flush() && pdfFile_->error() == QFileDevice::NoError;
      pdfFile_->close();
      ok = ok && pdfFile_->error() == QFileDevice::NoError;
    }
    const QString why = pdfFile_->errorString();
    pdfFile_.reset();
    if (!ok) {
      *error = QStringLiteral("Unable to write the PDF file \"%1\":\r\n%2")
                   .arg(QDir::toNativeSeparators(path), why);
      return false;
    }
    writtenPdf_ = path;
    return true;
  }
  if (discard) printer_.abort();
  painter_.end();
  if (!discard && printer_.printerState() == QPrinter::Error) {
    *error = QStringLiteral("The printer \"%1\" reported an error.").arg(current_);
    return false;
  }
  return true;
}

void PrinterCanvas::dropPdfFile() {
  if (auto* save = qobject_cast<QSaveFile*>(pdfFile_.get())) {
    save->cancelWriting();
    save->commit();  // removes the temporary file
  }
  pdfFile_.reset();
}

void PrinterCanvas::put(const PageOp& op) {
  if (opPainter_ && painter_.isActive()) opPainter_->paint(op);
}

}  // namespace platform
