/*
 * Answers dialog requests from queued values instead of showing dialogs. Each call appends a
 * record of what it showed to shown, then takes the next entry from its own queue, or reports a
 * cancel or no when that queue is empty. Queues are consumed first-in first-out, so answers must
 * be queued in the order the calls will happen.
 */
#include "platform/scripted_ui.h"

namespace platform {

void ScriptedUi::infoBox(const QString& text) {
  // Records whether busyDepth was above zero when the message appeared, then passes the text to
  // onInfo if one is set.
  shown.append({"info", text, "Information", busyDepth > 0});
  if (onInfo) onInfo(text);
}

bool ScriptedUi::yesNoBox(const QString& text, const QString& caption) {
  shown.append({"yesno", text, caption});
  // yesNoBox and noYesBox take from one shared answers queue; an empty queue answers false.
  return answers.isEmpty() ? false : answers.takeFirst();
}

bool ScriptedUi::noYesBox(const QString& text, const QString& caption) {
  shown.append({"noyes", text, caption});
  return answers.isEmpty() ? false : answers.takeFirst();
}

bool ScriptedUi::inputText(const QString& caption, const QString& prompt, QString* value) {
  shown.append({"input", prompt, caption});
  if (inputs.isEmpty()) return false;
  QString answer = inputs.takeFirst();
  // A null string queued in inputs acts as a cancel and leaves value untouched, while an empty
  // non-null string is accepted.
  if (answer.isNull()) return false;
  *value = answer;
  return true;
}

QString ScriptedUi::openFileName(const QString& caption, const QString& folder,
                                 const QString& filter) {
  shown.append({"open", folder, caption});
  return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

QString ScriptedUi::saveFileName(const QString& caption, const QString& folder,
                                 const QString& filter) {
  shown.append({"save", folder, caption});
  return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

bool ScriptedUi::printDialog(QPrinter&, bool offerFile, PrintChoice* choice) {
  shown.append({"print", offerFile ? QStringLiteral("file offered") : QString(), "Print"});
  if (printChoices.isEmpty()) return false;
  *choice = printChoices.takeFirst();
  return true;
}

bool ScriptedUi::chooseFont(QFont* font, QColor* color) {
  shown.append({"font", font->family() + ", " + QString::number(font->pointSize()), "Font"});
  if (fonts.isEmpty()) return false;
  const FontChoice choice = fonts.takeFirst();
  *font = choice.font;
  // An invalid colour in the choice leaves the caller's colour unchanged.
  if (choice.color.isValid()) *color = choice.color;
  return true;
}

bool ScriptedUi::chooseColor(QColor* color) {
  shown.append({"color", color->name(), "Color"});
  if (colors.isEmpty()) return false;
  *color = colors.takeFirst();
  return true;
}

// The texts of info boxes only, in the order they were shown.
QStringList ScriptedUi::infoTexts() const {
  QStringList out;
  for (const Shown& s : shown)
    if (s.kind == "info") out << s.text;
  return out;
}

}  // namespace platform
