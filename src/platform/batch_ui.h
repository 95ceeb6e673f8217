// BatchUi: the platform::Ui of runs without windows (quillpost-batch). What
// the program would show goes to a text stream (stderr) instead; questions
// are answered No unless the run was told to answer Yes, and the print
// dialog takes the printer the command line named.
#pragma once

#include <QTextStream>

#include "platform/printers.h"
#include "platform/ui.h"

namespace platform {

class BatchUi : public Ui {
 public:
  // out receives every message and question, one block per text.
  BatchUi(QTextStream& out, bool answerYes) : out_(out), answerYes_(answerYes) {}

  // What the print dialog answers: the printer (and the PDF file, for the
  // PDF printer) given on the command line.
  void setPrintChoice(const PrintChoice& choice) { choice_ = choice; }

  void infoBox(const QString& text) override;
  bool yesNoBox(const QString& text, const QString& caption) override;
  bool noYesBox(const QString& text, const QString& caption) override;
  // Nobody can type or pick a file: these cancel.
  bool inputText(const QString& caption, const QString& prompt, QString* value) override;
  QString openFileName(const QString& caption, const QString& folder,
                       const QString& filter) override;
  QString saveFileName(const QString& caption, const QString& folder,
                       const QString& filter) override;
  bool printDialog(QPrinter& printer, bool offerFile, PrintChoice* choice) override;
  void beep() override {}
  bool chooseFont(QFont* font, QColor* color) override { return false; }
  bool chooseColor(QColor* color) override { return false; }

  // How many questions were answered No: a run stopped by one exits with a
  // failure.
  int refusals() const { return refusals_; }

 private:
  bool answer(const QString& text, const QString& caption);

  QTextStream& out_;
  bool answerYes_;
  PrintChoice choice_;
  int refusals_ = 0;
};

}  // namespace platform
