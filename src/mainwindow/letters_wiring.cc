// wireLetters: see letters_wiring.h.
#include "mainwindow/letters_wiring.h"

#include <QTextDocument>

#include "data/placement.h"
#include "data/spelling_dictionary.h"
#include "data/system_tables.h"
#include "letters/letter_designer.h"
#include "letters/letter_preview.h"
#include "letters/letter_rtf.h"
#include "letters/letters_screen.h"
#include "mainwindow/hand_over.h"
#include "mainwindow/taddress_main.h"
#include "platform/ui.h"

namespace mainwindow {

namespace {

// Runs the preview modally over parent on the window's address cursor; the local settings object
// lasts for exactly that run.
void previewLetter(TAddressMain& window, const QTextDocument& letter,
                   const platform::PageLayout& page, QWidget* parent) {
  const MainWindowServices& s = window.services();
  data::Settings settings = window.settings();
  letters::TRTFPreviewForm preview(letter, page, &window.tableQPW(), *s.ui, s.help, &settings,
                                   parent);
  preview.exec();
}

// settings is stored as a pointer, so the caller's object must outlive the designer that uses this
// context. The preview callback captures the window by reference.
letters::LetterDesignContext designContext(TAddressMain& window, data::Settings* settings) {
  const MainWindowServices& s = window.services();
  letters::LetterDesignContext c;
  c.ui = s.ui;
  c.help = s.help;
  c.settings = settings;
  c.programFolder = s.programFolder;
  c.dictionarySources = data::mainDictionarySources(s.shareFolder);
  c.preview = [&window](const QTextDocument& letter, const platform::PageLayout& page,
                        QWidget* parent) { previewLetter(window, letter, page, parent); };
  return c;
}

// "Print Letters": the printer check, the address file lent, LETTER.DBF in
// the screen's own cursor; afterwards the printer as it was. The print run
// puts the view and the record back itself; the preview's record moves are
// meant to stay.
void printLettersClick(TAddressMain& window) {
  if (!window.tableQPW().isOpen()) return;
  const MainWindowServices& s = window.services();
  // No record, view or extra-field steps here, so after() restores only the printer and turns
  // updates and tracking back on.
  HandOverSteps steps;
  steps.printerReady = true;
  steps.needRecords = true;
  steps.rememberPrinter = true;
  steps.suspendUpdates = true;
  steps.trackingOff = true;
  HandOver handOver(window, steps);
  if (!handOver.before()) return;
  {
    data::RecordCursor letterCursor;
    data::Apollo letterEngine(&letterCursor);
    data::SystemTables tables(s.programFolder + "sysdata/", *s.ui);
    if (tables.openLetterTable(letterCursor, letterEngine)) {
      letterEngine.query(QStringLiteral("not DELETED()"));
      letterEngine.setOrder(1);
      letterCursor.first();
      // Declared in this block so the design hook, which captures it by reference, can use it
      // through every screen.exec() call.
      data::Settings settings = window.settings();
      letters::LettersScreenContext c;
      c.letters = &letterCursor;
      c.address = &window.apollo1();
      c.services = {s.printers, s.ui, s.programFolder + "QUILLP.ini", &window};
      c.help = s.help;
      c.filterAvailable = !window.filter().expression.isEmpty();
      // description and rtf are overwritten only when the designer closes with kLetterDesignOk. An
      // existing letter whose RTF does not load returns false before the designer is shown, and
      // both values stay as they were.
      c.hooks.design = [&window, &settings](QString* description, QByteArray* rtf, bool isNew,
                                            QWidget* parent) {
        letters::TLetterDesign designer(designContext(window, &settings), parent);
        designer.setDescription(*description);
        designer.setNewLetter(isNew);
        if (!isNew && !designer.loadLetter(*rtf)) return false;
        data::centerForm(&designer, parent);
        if (designer.exec() != letters::kLetterDesignOk) return false;
        *description = designer.description();
        *rtf = designer.letterRtf();
        return true;
      };
      // An unreadable letter is reported with the error text loadLetter gives, and no preview
      // opens.
      c.hooks.preview = [&window, &s](const QByteArray& rtf, QWidget* parent) {
        QTextDocument letter;
        platform::PageLayout page;
        QString error;
        if (!letters::loadLetter(rtf, letter, &page, &error)) {
          s.ui->infoBox(QStringLiteral("The letter cannot be read:\r\n") + error);
          return;
        }
        previewLetter(window, letter, page, parent);
      };
      letters::TQPLetters screen(c, &window);
      data::centerForm(&screen, &window);
      screen.exec();
    }
  }
  handOver.after();
}

}  // namespace

// The menu entry and the button are given the same handler.
void wireLetters(TAddressMain& window) {
  for (const char* name : {"mnuPrintLetters", "LettersButton"}) {
    window.makeAvailable(name, [&window] { printLettersClick(window); });
  }
}

}  // namespace mainwindow
