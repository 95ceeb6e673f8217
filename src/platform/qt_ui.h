// The real dialogs behind platform::Ui: Qt message boxes, input dialog, file
// dialogs and the application's busy cursor.
#pragma once

#include "platform/ui.h"

namespace platform {

class QtUi : public Ui {
 public:
  void infoBox(const QString& text) override;
  bool yesNoBox(const QString& text, const QString& caption) override;
  bool noYesBox(const QString& text, const QString& caption) override;
  bool inputText(const QString& caption, const QString& prompt, QString* value) override;
  QString openFileName(const QString& caption, const QString& folder,
                       const QString& filter) override;
  // Does not ask before replacing a file: the program asks itself where that
  // matters, in its own words.
  QString saveFileName(const QString& caption, const QString& folder,
                       const QString& filter) override;
  // The system's print dialog; a file it names was already confirmed there
  // when it exists.
  bool printDialog(QPrinter& printer, bool offerFile, PrintChoice* choice) override;
  void beep() override;
  bool chooseFont(QFont* font, QColor* color) override;
  bool chooseColor(QColor* color) override;
  void beginBusy() override;
  void endBusy() override;

 private:
  bool question(const QString& text, const QString& caption, bool yesDefault);
  int busyDepth_ = 0;
};

}  // namespace platform
