// The test double of platform::Ui: records every message and question with
// its caption, and answers questions and dialogs from queues the test fills.
// An unscripted question answers No, an unscripted dialog Cancel.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/printers.h"
#include "platform/ui.h"

namespace platform {

class ScriptedUi : public Ui {
 public:
  struct Shown {
    QString kind;  // "info", "yesno", "noyes", "input", "open", "save", "print", "font", "color"
    QString text;
    QString caption;
    bool busy = false;  // shown under the busy cursor
  };

  void infoBox(const QString& text) override;
  bool yesNoBox(const QString& text, const QString& caption) override;
  bool noYesBox(const QString& text, const QString& caption) override;
  bool inputText(const QString& caption, const QString& prompt, QString* value) override;
  QString openFileName(const QString& caption, const QString& folder,
                       const QString& filter) override;
  QString saveFileName(const QString& caption, const QString& folder,
                       const QString& filter) override;
  // Answers with the next scripted choice; none cancels. Shown with the
  // text "file offered" when printing into a file was offered.
  bool printDialog(QPrinter& printer, bool offerFile, PrintChoice* choice) override;
  // The font dialog is recorded with text "family, size" of the font it
  // opened on, the colour dialog with the colour's #rrggbb.
  bool chooseFont(QFont* font, QColor* color) override;
  bool chooseColor(QColor* color) override;
  void beep() override { ++beeps; }
  void beginBusy() override {
    ++busyDepth;
    ++busyCount;
  }
  void endBusy() override { --busyDepth; }

  // Scripted answers, used first in, first out.
  QList<bool> answers;
  QStringList inputs;  // inputText: a null QString cancels
  QStringList fileNames;
  QList<PrintChoice> printChoices;
  // Font and colour dialogs: an empty queue cancels. A font choice with an
  // invalid colour keeps the colour the dialog opened on.
  struct FontChoice {
    QFont font;
    QColor color;
  };
  QList<FontChoice> fonts;
  QList<QColor> colors;

  QList<Shown> shown;
  // Called as each info box is shown, with the windows under it as the user
  // sees them then.
  std::function<void(const QString& text)> onInfo;
  int beeps = 0;
  int busyDepth = 0;
  int busyCount = 0;

  // Texts of the info boxes shown so far.
  QStringList infoTexts() const;
  QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
  void clear() { shown.clear(); }
};

}  // namespace platform
