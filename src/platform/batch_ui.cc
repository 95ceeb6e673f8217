/*
 * Stands in for every dialog by writing a line to out_. Both kinds of question go through answer,
 * which gives the fixed answerYes_ and counts each No. Text and file prompts write their caption
 * and cancel. printDialog hands back the choice set from the command line.
 */
#include "platform/batch_ui.h"

#include <QPrinter>

namespace platform {

void BatchUi::infoBox(const QString& text) {
  out_ << displayLineBreaks(text) << Qt::endl;
}

bool BatchUi::answer(const QString& text, const QString& caption) {
  out_ << (caption.isEmpty() ? QString() : caption + ": ") << displayLineBreaks(text) << ' '
       << (answerYes_ ? "Yes" : "No (give --yes to answer Yes)") << Qt::endl;
  // Each No is counted so that refusals() can tell the caller the run was stopped.
  if (!answerYes_) ++refusals_;
  return answerYes_;
}

bool BatchUi::yesNoBox(const QString& text, const QString& caption) {
  return answer(text, caption);
}

bool BatchUi::noYesBox(const QString& text, const QString& caption) {
  return answer(text, caption);
}

bool BatchUi::inputText(const QString& caption, const QString& prompt, QString* value) {
  out_ << caption << ": " << displayLineBreaks(prompt) << " (nothing can be typed in a batch run)"
       << Qt::endl;
  return false;
}

QString BatchUi::openFileName(const QString& caption, const QString&, const QString&) {
  out_ << caption << ": no file can be chosen in a batch run" << Qt::endl;
  return {};
}

QString BatchUi::saveFileName(const QString& caption, const QString&, const QString&) {
  out_ << caption << ": no file can be chosen in a batch run" << Qt::endl;
  return {};
}

bool BatchUi::printDialog(QPrinter& printer, bool, PrintChoice* choice) {
  // No printer was given, so the dialog counts as cancelled.
  if (choice_.printer.isEmpty()) return false;
  *choice = choice_;
  // The paper stays what the run set up: only the printer is chosen here.
  choice->pageSize = printer.pageLayout().pageSize();
  // The orientation likewise comes from the printer's layout, not from the stored choice.
  choice->orientation = printer.pageLayout().orientation();
  return true;
}

}  // namespace platform
