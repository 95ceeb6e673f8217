/*
 * Puts the Ui calls on Qt's standard dialogs, each parented to parentWindow() and run modally. The
 * Yes/No boxes share one question helper that differs only in the default button, and the texts
 * shown in boxes go through displayLineBreaks first. The print dialog's results are copied into a
 * PrintChoice. The busy cursor is a counted push and pop on the application's override-cursor
 * stack.
 */
#include "platform/qt_ui.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>

#include "platform/printers.h"

namespace platform {

void QtUi::infoBox(const QString& text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), displayLineBreaks(text),
                  QMessageBox::Ok, parentWindow());
  // Texts are the program's own and may hold "<" (file names, expressions):
  // never let them be taken for rich text.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool QtUi::question(const QString& text, const QString& caption, bool yesDefault) {
  QMessageBox box(QMessageBox::Question, displayLineBreaks(caption), displayLineBreaks(text),
                  QMessageBox::Yes | QMessageBox::No, parentWindow());
  box.setTextFormat(Qt::PlainText);
  // Enter answers with the default; Escape or closing the box always answers No, so a dismissed
  // box returns false.
  box.setDefaultButton(yesDefault ? QMessageBox::Yes : QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

bool QtUi::yesNoBox(const QString& text, const QString& caption) {
  return question(text, caption, true);
}

bool QtUi::noYesBox(const QString& text, const QString& caption) {
  return question(text, caption, false);
}

bool QtUi::inputText(const QString& caption, const QString& prompt, QString* value) {
  bool ok = false;
  // value supplies the starting text and is overwritten only when the dialog is accepted; on
  // cancel it keeps what the caller put there.
  const QString answer =
      QInputDialog::getText(parentWindow(), displayLineBreaks(caption), displayLineBreaks(prompt),
                            QLineEdit::Normal, *value, &ok);
  if (ok) *value = answer;
  return ok;
}

QString QtUi::openFileName(const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileName(parentWindow(), caption, folder, filter);
}

QString QtUi::saveFileName(const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getSaveFileName(parentWindow(), caption, folder, filter, nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

bool QtUi::printDialog(QPrinter& printer, bool offerFile, PrintChoice* choice) {
  QPrintDialog dialog(&printer, parentWindow());
  dialog.setOption(QAbstractPrintDialog::PrintToFile, offerFile);
  if (dialog.exec() != QDialog::Accepted) return false;
  // A print to file shows up as PDF output: the choice then names the PDF printer and the file,
  // and otherwise the queue and no file.
  const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
  choice->printer = toFile ? kPdfPrinterName : printer.printerName();
  choice->pdfFile = toFile ? printer.outputFileName() : QString();
  choice->copies = printer.copyCount();
  choice->pageSize = printer.pageLayout().pageSize();
  choice->orientation = printer.pageLayout().orientation();
  // The dialog leaves a chosen paper source among the queue's CUPS options
  // (pairs of name and value): the driver's tray option or the IPP one.
  if (!toFile && printer.printEngine()) {
    const QStringList options = printer.printEngine()
                                    ->property(QPrintEngine::PrintEnginePropertyKey(0xfe00))
                                    .toStringList();
    // Steps over name/value pairs, skipping an odd last name that has no value. When both tray
    // names appear, the later pair wins.
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
      if (options[i] == QLatin1String("InputSlot") || options[i] == QLatin1String("media-source"))
        choice->bin = options[i + 1];
    }
  }
  return true;
}

void QtUi::beep() {
  QApplication::beep();
}

bool QtUi::chooseFont(QFont* font, QColor* color) {
  // Qt's font dialog has no colour: the colour stays what it was.
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, *font, parentWindow());
  if (ok) *font = chosen;
  return ok;
}

bool QtUi::chooseColor(QColor* color) {
  const QColor chosen = QColorDialog::getColor(*color, parentWindow());
  // QColorDialog hands back an invalid colour on cancel, and that leaves *color unchanged.
  if (!chosen.isValid()) return false;
  *color = chosen;
  return true;
}

void QtUi::beginBusy() {
  ++busyDepth_;
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUi::endBusy() {
  // Calls to endBusy beyond the calls to beginBusy are ignored, so this object never pops override
  // cursors that were set elsewhere.
  if (busyDepth_ == 0) return;
  --busyDepth_;
  QApplication::restoreOverrideCursor();
}

}  // namespace platform
