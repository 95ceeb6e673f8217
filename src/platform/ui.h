// Every modal question or message the program puts to the user goes through
// this interface, so that windows and logic can be driven by tests. QtUi shows
// the real dialogs; ScriptedUi records what was asked and answers from a script.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace platform {

struct PrintChoice;

class Ui {
 public:
  virtual ~Ui() = default;

  // Caption "Information", information icon, OK.
  virtual void infoBox(const QString& text) = 0;
  // Question icon, Yes and No; Yes is the default button. True on Yes.
  virtual bool yesNoBox(const QString& text, const QString& caption) = 0;
  // The same with No as the default button, for questions whose Yes goes on
  // with something risky.
  virtual bool noYesBox(const QString& text, const QString& caption) = 0;

  // A line of text; false when the user cancels.
  virtual bool inputText(const QString& caption, const QString& prompt, QString* value) = 0;
  // File dialogs; an empty result means cancelled. filter is Qt's
  // "Tables (*.dbf *.DBF)" form.
  virtual QString openFileName(const QString& caption, const QString& folder,
                               const QString& filter) = 0;
  virtual QString saveFileName(const QString& caption, const QString& folder,
                               const QString& filter) = 0;

  // The print dialog over printer's settings; false when the user cancels.
  // offerFile: printing into a PDF file may be chosen (the program's PDF
  // printer is on). The choice is also left in choice.
  virtual bool printDialog(QPrinter& printer, bool offerFile, PrintChoice* choice) = 0;

  // The system's warning sound: a move past either end of the file, a
  // possible duplicate.
  virtual void beep() = 0;

  // --- Font and colour dialogs -------------------------------------------
  // The font dialog opened on *font (family, point size, style) and *color;
  // on OK both hold the choice. False when the user cancels.
  virtual bool chooseFont(QFont* font, QColor* color) = 0;
  // The colour dialog opened on *color; false when the user cancels.
  virtual bool chooseColor(QColor* color) = 0;

  // Busy cursor for long work; calls nest.
  virtual void beginBusy() {}
  virtual void endBusy() {}

  // The window that dialogs are shown over (may be null).
  void setParentWindow(QWidget* w) { parent_ = w; }
  QWidget* parentWindow() const { return parent_; }

 private:
  QWidget* parent_ = nullptr;
};

// Shows the busy cursor for the lifetime of the object.
class BusyCursor {
 public:
  explicit BusyCursor(Ui& ui) : ui_(ui) { ui_.beginBusy(); }
  ~BusyCursor() { ui_.endBusy(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  Ui& ui_;
};

// Message texts break lines with "\r\n" and sometimes with a lone "\r";
// Qt only knows "\n". Every text shown to the user passes through here.
QString displayLineBreaks(const QString& text);

}  // namespace platform
