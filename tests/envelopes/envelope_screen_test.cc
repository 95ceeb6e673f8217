// "Print Envelope" driven through its controls: an empty list, New on a DL
// envelope through the size dialog and the design screen, Modify, Delete
// and Clone with their files, the display envelope and the record buttons,
// Printer Setup, the calibration dialog, and Print and Preview through the
// pre-print and feed dialogs onto a printer that reports the sheets of a
// letter printer, with the help of every window a preview opens.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <optional>

#include "data/settings.h"
#include "envelopes/envelope_dialogs.h"
#include "envelopes/envelope_fixture.h"
#include "envelopes/envelope_form.h"
#include "envelopes/envelope_preprint_dialog.h"
#include "envelopes/envelope_screen.h"
#include "labels/label_fixture.h"
#include "platform/preview_form.h"
#include "support/whats_this.h"

namespace envelopes {
namespace {

QString shownText(QWidget& w, const char* name) {
  auto* l = w.findChild<QLabel*>(name);
  return l ? l->text() : QStringLiteral("<none>");
}

// Runs act on the modal window called caption once it is up: for a window
// a step opens from inside another, while that step's own watch waits.
void whenModal(const QString& caption, std::function<void(QDialog&)> act) {
  // The watch polls every 5 ms because the modal window's own event loop blocks the caller that
  // opened it. The title check skips any other modal window, including the one the step came from.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, caption, act] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || d->windowTitle() != caption) return;
    // The timer is stopped and scheduled for deletion before act runs. If act opens a further
    // modal loop, this watch cannot fire a second time while that loop spins.
    timer->stop();
    timer->deleteLater();
    act(*d);
  });
  timer->start(5);
}

// Opens the screen over the folder, cursor, address engine, help and fake interface supplied by
// EnvelopeFolderTest. It records what the fake printer and status window did, so the tests can
// check it after each button returns.
class EnvelopeScreenTest : public EnvelopeFolderTest {
 protected:
  // filter sets filterAvailable, which is what enables rbQFilter. With the default false, that
  // radio button stays disabled.
  std::unique_ptr<TQPEnvelopes> open(bool filter = false) {
    EnvelopeScreenContext c;
    c.envelopes = &envelopeCursor;
    c.address = &engine;
    c.services.printers = &printers;
    c.services.ui = &ui;
    c.services.settingsPath = folder + "QUILLP.ini";
    c.help = &help;
    c.programFolder = folder;
    c.filterAvailable = filter;
    // The lambda reads the fixture fields each time it runs, not when the screen opens. A canvas
    // made later therefore picks up whatever sheet size, paper and failure text the test has set
    // by then.
    c.printerCanvas = [this]() -> std::unique_ptr<platform::PrintCanvas> {
      auto p = std::make_unique<SheetPrinter>(sheetWidth, sheetHeight, keepsPaper);
      p->setUi(&ui);
      p->failStartWith = failStartWith;
      // The returned unique_ptr hands ownership to the screen. printer only observes the most
      // recently made canvas, so tests can read its pages, log and setup count.
      printer = p.get();
      return p;
    };
    // The status window runs the job where it is, without its own loop.
    if (!programsStatusWindow) {
      // Runs the job synchronously inside a stack-held status form and keeps its status label text
      // in statusLine. When programsStatusWindow is set, the hook stays empty and the screen shows
      // its own status window instead.
      c.printHooks.runStatus = [this](platform::PrintCanvas& canvas, EnvelopeRun& run,
                                      bool preview) {
        TEnvelopeForm window(canvas, run, preview, ui, nullptr);
        window.runJob();
        statusLine = window.statusLabel()->text();
        return window.outcome();
      };
    }
    auto s = std::make_unique<TQPEnvelopes>(c);
    s->show();
    // EXPECT rather than ASSERT, because this helper returns a value and ASSERT cannot be used
    // here.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(s.get()));
    return s;
  }
  QStringList listed(TQPEnvelopes& s) {
    QStringList out;
    auto* list = s.findChild<QListWidget*>("EnvelopeGrid");
    // Row texts in list order, so tests can compare the whole list at once.
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  void select(TQPEnvelopes& s, const QString& description) {
    auto* list = s.findChild<QListWidget*>("EnvelopeGrid");
    const auto items = list->findItems(description, Qt::MatchExactly);
    // Exactly one exact match is required, so a duplicate description fails. An ASSERT failure
    // here ends only this helper, not the calling test.
    ASSERT_EQ(items.size(), 1) << description.toStdString();
    list->setCurrentItem(items[0]);
  }
  // Where the one text of the stored layouts ("Return to sender", placed at
  // 10, 10 pixels) landed on each page.
  QStringList landed() {
    QStringList out;
    for (const labels::Placed& p : labels::placedTexts(printer->pages)) {
      // Each entry reads "page: x, y" in the units the printer records. For a layout placed at 10,
      // 10 with no shift, that is 0.104167, which is 10/96.
      if (p.text == "Return to sender") out << QString("%1: %2, %3").arg(p.page).arg(p.x).arg(p.y);
    }
    return out;
  }

  // One fake printer, "Laser", which is also the default.
  platform::FakePrinters printers{{"Laser"}, "Laser"};
  double sheetWidth = 8.5;
  // The printer starts out reporting an 8.5 x 11 sheet, that is, letter in portrait.
  double sheetHeight = 11;
  // While this is true, the printer keeps its letter sheet, and the pre-print dialog warns that
  // paper and envelope differ. Setting it false gives a printer with envelope paper and no
  // warning.
  bool keepsPaper = true;
  // Empty means the job starts normally. Any text makes the start fail with that message, which
  // the screen then shows to the user.
  QString failStartWith;
  // Stays null until the screen asks for its first canvas, for example on Printer Setup.
  SheetPrinter* printer = nullptr;
  // Written only by the runStatus hook, so it stays empty when the screen shows its own status
  // window.
  QString statusLine;
  // The job shows its own status window, modally.
  bool programsStatusWindow = false;
  // Each modal window that opens goes to the next step; made when a test
  // first adds one.
  ModalSteps& steps() {
    // Created on first use, so tests that never queue a modal step install no watcher.
    if (!modal) modal.emplace();
    return *modal;
  }
  std::optional<ModalSteps> modal;
};

TEST_F(EnvelopeScreenTest, AnEmptyTableLeavesOnlyNewPrinterSetupHelpAndOk) {
  auto s = open();
  // Every control on the screen must carry a description, even with an empty table.
  testsupport::expectEveryControlDescribed(*s);
  EXPECT_EQ(s->windowTitle(), "Print Envelope");
  for (const char* name :
       {"ModifyButton", "CloneButton", "PrintButton", "PreviewButton", "DeleteButton"}) {
    EXPECT_FALSE(s->findChild<QPushButton*>(name)->isEnabled()) << name;
  }
  EXPECT_FALSE(s->findChild<QListWidget*>("EnvelopeGrid")->isEnabled());
  EXPECT_FALSE(s->findChild<QGroupBox*>("WhatToPrint")->isVisible());
  EXPECT_FALSE(s->displayPanel()->isVisible());
  // The working definition without a row.
  EXPECT_EQ(s->working().description, "Envelope #10");
  EXPECT_EQ(s->working().code, 20);
  clickButton(*s, "HelpButton");
  EXPECT_EQ(help.calls, QStringList{"context 1082"});
  clickButton(*s, "PrinterSetupButton");
  // Printer Setup goes through the canvas, so it creates printer. It then stores the printer, bin
  // and feed facing in QUILLP.ini.
  EXPECT_EQ(printer->setups, 1);
  const data::Settings settings(folder + "QUILLP.ini");
  EXPECT_EQ(settings.readString("Envelope Printer", "Printer"), "Laser");
  EXPECT_EQ(settings.readString("Envelope Printer", "Bin"), "Tray 2");
  EXPECT_EQ(settings.readString("Envelope Feed", "Facing"), "1");
  clickButton(*s, "OkButton");
  EXPECT_FALSE(s->isVisible());
}

TEST_F(EnvelopeScreenTest, NewOnADlEnvelopeDesignsItAtItsTrueSizeAndKeepsCode27) {
  auto s = open();
  steps().add("Envelope Size", [](QDialog& d) {
    auto* list = d.findChild<QListWidget*>("SizeList");
    EXPECT_EQ(list->currentItem()->text(), "Envelope #10 4 1/8 x 9 1/2 inches");
    // Row 5 is the DL entry, which is saved below as code 27.
    list->setCurrentRow(5);
    clickButton(d, "OkButton");
  });
  steps().add("Envelope Design Screen", [](QDialog& d) {
    auto* screen = static_cast<TEnvelopeDesignScreen*>(&d);
    // 831 x 416 is DL's 220 x 110 mm at 96 pixels per inch: 8.66 x 96 ≈ 831 and 4.33 x 96 ≈ 416.
    EXPECT_EQ(screen->design().size(), QSize(831, 416));
    EXPECT_TRUE(screen->design().isEmpty());
    auto* description = d.findChild<QLineEdit*>("DescriptionEdit");
    EXPECT_EQ(description->text(), "<New envelope>");
    // selectAll makes the typed text replace the "<New envelope>" placeholder instead of adding to
    // it.
    description->selectAll();
    QTest::keyClicks(description, "DL cards");
    clickButton(d, "AddressTool");
    // The click with the address tool places the single object that the display later counts.
    QTest::mouseClick(screen->EnvelopePanel(), Qt::LeftButton, {}, QPoint(300, 200));
    clickButton(d, "SaveButton");
  });
  clickButton(*s, "NewButton");
  EXPECT_TRUE(steps().done());
  // Rows read "description|code|file". The first layout file written is BIN00001.E.
  EXPECT_EQ(rows(), QStringList{"DL cards|27|BIN00001.E"});
  EXPECT_EQ(listed(*s), QStringList{"DL cards"});
  EXPECT_TRUE(QFile::exists(sysdata + "BIN00001.E"));
  EXPECT_TRUE(s->findChild<QPushButton*>("PrintButton")->isEnabled());
  // The display shows it at 30 %.
  EXPECT_EQ(s->displayPanel()->size(), QSize(249, 125));
  EXPECT_EQ(s->displayPanel()->design().objects().size(), 1u);
  // Cancel in the size dialog opens no designer.
  steps().add("Envelope Size", [](QDialog& d) { d.reject(); });
  clickButton(*s, "NewButton");
  EXPECT_TRUE(steps().done());
  EXPECT_EQ(rows().size(), 1);
}

TEST_F(EnvelopeScreenTest, TheDisplayAndTheRecordButtonsShowTheCurrentRecord) {
  addDefinition("Party", 20, "BIN00001.E");
  auto s = open();
  TEnvelopePanel& display = *s->displayPanel();
  // A #10 envelope is 912 x 396 pixels. At 30 % that is 273.6 x 118.8, shown as 274 x 119.
  EXPECT_EQ(display.size(), QSize(274, 119));
  EXPECT_FLOAT_EQ(display.zoom(), 0.3f);
  EXPECT_TRUE(display.isVisible());
  // The record labels start on the cursor's first record.
  EXPECT_EQ(shownText(*s, "FirstText"), "Ann");
  EXPECT_EQ(shownText(*s, "LastText"), "Adams");
  EXPECT_EQ(shownText(*s, "CityText"), "Springfield");
  // Records run Adams, Brown, Clark, Davis. A second Next at Davis stays on Davis, since the
  // cursor does not move past the last record.
  const struct {
    const char* button;
    const char* last;
  } moves[] = {{"RecordNext", "Brown"},
               {"RecordLast", "Davis"},
               {"RecordNext", "Davis"},
               {"RecordPrior", "Clark"},
               {"RecordFirst", "Adams"}};
  for (const auto& m : moves) {
    clickButton(*s, m.button);
    EXPECT_EQ(shownText(*s, "LastText"), m.last) << m.button;
  }
  // Another size, another display.
  addDefinition("Small", 38, "BIN00002.E");
  steps().add("Envelope Design Screen", [](QDialog& d) { clickButton(d, "CancelButton"); });
  clickButton(*s, "ModifyButton");  // Cancel: the list is read again
  select(*s, "Small");
  // 6.5 x 3.625 inches is 624 x 348 pixels. At 30 % that is 187.2 x 104.4, shown as 187 x 104.
  EXPECT_EQ(display.size(), QSize(187, 104));  // 6.5 x 3.625 at 30 %
  EXPECT_TRUE(s->findChild<QRadioButton*>("rbQCurrent")->isChecked());
  // The screen was opened without a filter, so the filter choice stays off.
  EXPECT_FALSE(s->findChild<QRadioButton*>("rbQFilter")->isEnabled());
}

TEST_F(EnvelopeScreenTest, ModifyOpensTheLayoutAndAVanishedOneStartsEmptyUnderANewName) {
  addDefinition("Party", 20, "BIN00001.E");
  // The trailing false leaves Gone without a layout file.
  addDefinition("Gone", 22, "BIN00007.E", false);
  auto s = open();
  select(*s, "Party");
  steps().add("Envelope Design Screen", [](QDialog& d) {
    auto* screen = static_cast<TEnvelopeDesignScreen*>(&d);
    EXPECT_EQ(screen->design().objects().size(), 1u);
    EXPECT_EQ(d.findChild<QLineEdit*>("DescriptionEdit")->text(), "Party");
    clickButton(d, "CancelButton");
  });
  // Cancelling the designer must leave the layout file byte-for-byte as it was.
  const QByteArray before = bytes(sysdata + "BIN00001.E");
  clickButton(*s, "ModifyButton");
  EXPECT_TRUE(steps().done());
  EXPECT_EQ(bytes(sysdata + "BIN00001.E"), before);

  select(*s, "Gone");
  steps().add("Envelope Design Screen", [](QDialog& d) {
    auto* screen = static_cast<TEnvelopeDesignScreen*>(&d);
    EXPECT_TRUE(screen->design().isEmpty());
    // Code 22 picks the #12 size, so an empty design still takes that envelope's pixel size.
    EXPECT_EQ(screen->design().size(), QSize(1056, 456));  // #12, 11 x 4.75
    clickButton(d, "FIMTool");
    QTest::mouseClick(screen->EnvelopePanel(), Qt::LeftButton, {}, QPoint(700, 10));
    clickButton(d, "SaveButton");
  });
  clickButton(*s, "ModifyButton");
  EXPECT_TRUE(steps().done());
  // Saving the vanished layout writes it under a new file name, BIN00002.E, since BIN00001.E is
  // taken. BIN00007.E is not reused.
  EXPECT_EQ(rows(), (QStringList{"Gone|22|BIN00002.E", "Party|20|BIN00001.E"}));
  EXPECT_TRUE(QFile::exists(sysdata + "BIN00002.E"));
}

TEST_F(EnvelopeScreenTest, DeleteAsksAndRemovesOnlyALayoutFileNamedAsOne) {
  addDefinition("Party", 20, "BIN00001.E");
  // A name that is no layout file name, of a file outside sysdata.
  addDefinition("Odd", 20, "../NOTES.TXT", false);
  ASSERT_TRUE(data::Settings(folder + "NOTES.TXT").writeString("Misc", "Kept", "1"));
  auto s = open();
  select(*s, "Party");
  // The fake interface answers the confirmation with the queued value. false means No, so nothing
  // is deleted.
  ui.answers = {false};
  clickButton(*s, "DeleteButton");
  EXPECT_EQ(ui.shown.last().text, "Delete \"Party\"?");
  EXPECT_EQ(ui.shown.last().caption, "DELETE");
  EXPECT_EQ(rows().size(), 2);
  ui.answers = {true};
  clickButton(*s, "DeleteButton");
  // Yes removes both the row and its layout file.
  EXPECT_EQ(rows(), QStringList{"Odd|20|../NOTES.TXT"});
  EXPECT_FALSE(QFile::exists(sysdata + "BIN00001.E"));
  EXPECT_EQ(listed(*s), QStringList{"Odd"});
  ui.answers = {true};
  clickButton(*s, "DeleteButton");
  EXPECT_TRUE(rows().isEmpty());
  // The row is gone, but NOTES.TXT still exists outside sysdata.
  EXPECT_TRUE(QFile::exists(folder + "NOTES.TXT"));
  // With no rows left, Delete is disabled again.
  EXPECT_FALSE(s->findChild<QPushButton*>("DeleteButton")->isEnabled());
}

TEST_F(EnvelopeScreenTest, CloneCopiesTheLayoutByteForByteUnderTheNextName) {
  // 35 + 20 characters gives 55, so adding the 9-character "Clone of " makes 64. That forces the
  // cut checked below.
  const QString longName = QString("Annual meeting of the association, ") + QString(20, 'z');
  ASSERT_EQ(longName.size(), 55);
  addDefinition(longName, 27, "BIN00001.E");
  addDefinition("Gone", 22, "BIN00005.E", false);
  auto s = open();
  select(*s, longName);
  ui.answers = {true};
  clickButton(*s, "CloneButton");
  EXPECT_EQ(ui.shown.last().text, "Clone \"" + longName + "\"?");
  EXPECT_EQ(ui.shown.last().caption, "CLONE");
  // The clone's description is cut to 60 characters.
  const QString cloned = ("Clone of " + longName).left(60);
  EXPECT_TRUE(rows().contains(cloned + "|27|BIN00002.E"));
  EXPECT_EQ(bytes(sysdata + "BIN00002.E"), bytes(sysdata + "BIN00001.E"));
  // A definition whose layout has vanished is cloned under a new name
  // without a file.
  select(*s, "Gone");
  ui.answers = {true};
  clickButton(*s, "CloneButton");
  // The layout file is missing, so the clone gets its own new name, BIN00003.E, but no file is
  // written.
  EXPECT_TRUE(rows().contains("Clone of Gone|22|BIN00003.E"));
  EXPECT_FALSE(QFile::exists(sysdata + "BIN00003.E"));
  // No: nothing.
  ui.answers = {false};
  clickButton(*s, "CloneButton");
  // Four rows remain: the two originals and their two clones. No adds nothing.
  EXPECT_EQ(rows().size(), 4);
}

TEST_F(EnvelopeScreenTest, PrintGoesThroughThePrePrintAndFeedDialogsAndPlacesByTheFeed) {
  addDefinition("Party", 20, "BIN00001.E");
  auto s = open();
  // The printer still reports letter paper in portrait: warned, not stopped.
  steps().add("Envelope Print", [](QDialog& d) {
    auto& pre = static_cast<TEnvelopePrePrint&>(d);
    EXPECT_TRUE(pre.warningShown());
    EXPECT_EQ(shownText(d, "SizeWarning"),
              "WARNING: Printer PAPER SIZE and ORIENTATION do not match selected Envelope.\nUse "
              "Printer Setup to correct this.");
    EXPECT_EQ(shownText(d, "PrinterName"), "Laser");
    EXPECT_EQ(shownText(d, "SourceName"), "Tray 2");
    EXPECT_EQ(shownText(d, "OrientationName"), "Portrait");
    EXPECT_EQ(shownText(d, "FeedDescription"),
              "Position: Center\nOrientation : Landscape\nFacing Down");
    // The feed dialog opens from inside this step, so whenModal catches it, not the step list.
    whenModal("Paper Feed Method", [](QDialog& feed) {
      auto* clockwise = feed.findChild<QCheckBox*>("ClockwiseBox");
      EXPECT_TRUE(clockwise->isVisible());
      clickButton(feed, "PortraitButton");
      // The clockwise box applies only to landscape, so choosing portrait hides it.
      EXPECT_FALSE(clockwise->isVisible());
      clickButton(feed, "UpButton");
      clickButton(feed, "OkButton");
    });
    clickButton(d, "PaperFeedButton");
    EXPECT_EQ(shownText(d, "FeedDescription"),
              "Position: Center\nOrientation : Portrait\nFacing Up");
    // OK saves the new feed. Below, it is read back as Orientation "0" and Facing "0".
    clickButton(d, "OkButton");
  });
  clickButton(*s, "PrintButton");
  EXPECT_TRUE(steps().done());
  EXPECT_EQ(s->lastEnd(), EnvelopeJobEnd::Completed);
  // The end line starts with a carriage return.
  EXPECT_EQ(s->lastEndLine(), "\rEnvelope Print Completed!");
  // Face up, portrait, centred: the 9.5-inch envelope lies wider than the
  // sheet and goes to its left edge; only the current record.
  EXPECT_EQ(landed(), QStringList{"1: 0.104167, 0.104167"});
  const data::Settings settings(folder + "QUILLP.ini");
  EXPECT_EQ(settings.readString("Envelope Feed", "Orientation"), "0");
  EXPECT_EQ(settings.readString("Envelope Feed", "Facing"), "0");

  // Face down, landscape, not clockwise, centred on 11 x 8.5, every record.
  ASSERT_TRUE(data::Settings(folder + "QUILLP.ini")
                  .writeValues("Envelope Feed", {{"Orientation", "1"}, {"Facing", "1"}}));
  // The current printer now reports 11 x 8.5 inches, that is, letter in landscape.
  printer->setSheetInches(11, 8.5);
  clickButton(*s, "rbQAll");
  steps().add("Envelope Print", [](QDialog& d) {
    EXPECT_TRUE(static_cast<TEnvelopePrePrint&>(d).warningShown());
    clickButton(d, "OkButton");
  });
  clickButton(*s, "PrintButton");
  EXPECT_TRUE(steps().done());
  // x shifts by 1.5 (11 − 9.5) and y by 2.1875 (half of 8.5 − 4.125), added to 0.104167. There is
  // one page per record, four in all.
  EXPECT_EQ(landed(), (QStringList{"1: 1.60417, 2.29167", "2: 1.60417, 2.29167",
                                   "3: 1.60417, 2.29167", "4: 1.60417, 2.29167"}));
}

TEST_F(EnvelopeScreenTest, PrinterSetupInThePrePrintDialogAndCancel) {
  addDefinition("Party", 20, "BIN00001.E");
  auto s = open();
  steps().add("Envelope Print", [this](QDialog& d) {
    auto& pre = static_cast<TEnvelopePrePrint&>(d);
    EXPECT_TRUE(pre.warningShown());
    // After setup the sheet is 9.5 x 4.125, the #10 envelope lying landscape. The paper now
    // matches, so the warning clears.
    printer->onSetup = [](SheetPrinter& p) { p.setSheetInches(9.5, 4.125); };
    clickButton(d, "PrinterSetupButton");
    EXPECT_FALSE(pre.warningShown());
    EXPECT_EQ(shownText(d, "OrientationName"), "Landscape");
    clickButton(d, "HelpButton");
    clickButton(d, "CancelButton");
  });
  clickButton(*s, "PrintButton");
  EXPECT_TRUE(steps().done());
  EXPECT_EQ(s->lastEnd(), EnvelopeJobEnd::Cancelled);
  // Cancel in the pre-print dialog ends the job before anything reaches the printer.
  EXPECT_TRUE(printer->log.isEmpty());
  // The pre-print dialog's help page is context 1018.
  EXPECT_EQ(help.calls, QStringList{"context 1018"});
}

TEST_F(EnvelopeScreenTest, PreviewShowsTheEnvelopesAndAFailedPrintSaysSo) {
  addDefinition("Party", 20, "BIN00001.E");
  keepsPaper = false;  // a printer with envelope paper: no warning
  auto s = open();
  clickButton(*s, "rbQAll");
  int pages = 0;
  // Every record is chosen, so the preview should hold four pages.
  whenModal("Envelope Print", [&](QDialog& d) {
    EXPECT_FALSE(static_cast<TEnvelopePrePrint&>(d).warningShown());
    // The preview window comes next and retitles itself by page and zoom.
    auto* watch = new QTimer;
    // pages is captured by reference. This is sound only because PreviewButton returns after the
    // preview has closed.
    QObject::connect(watch, &QTimer::timeout, [watch, &pages] {
      auto* preview = qobject_cast<platform::TPreviewForm*>(QApplication::activeModalWidget());
      if (!preview) return;
      watch->stop();
      watch->deleteLater();
      pages = preview->pageCount();
      preview->accept();
    });
    watch->start(5);
    // OK in the pre-print dialog leads on to the preview that the inner watch accepts.
    clickButton(d, "OkButton");
  });
  clickButton(*s, "PreviewButton");
  EXPECT_EQ(pages, 4);
  EXPECT_EQ(s->lastEnd(), EnvelopeJobEnd::Completed);
  // A preview sends nothing to the printer.
  EXPECT_TRUE(printer->log.isEmpty());

  // Set on the printer already made, so the next start fails with this message.
  printer->failStartWith = "The printer is out of paper.";
  whenModal("Envelope Print", [](QDialog& d) { clickButton(d, "OkButton"); });
  clickButton(*s, "PrintButton");
  EXPECT_EQ(s->lastEnd(), EnvelopeJobEnd::Failed);
  EXPECT_EQ(s->lastEndLine(), "\rEnvelope Print Failed!");
  // The status label carries the same words as the end line, but after a newline instead of a
  // carriage return.
  EXPECT_EQ(statusLine, "\nEnvelope Print Failed!");
  EXPECT_TRUE(ui.infoTexts().join(" ").contains("The printer is out of paper."));
}

// Each window on the way to a preview, asked for help as it comes up, opens
// its own page: the screen lends them its help.
TEST_F(EnvelopeScreenTest, EveryWindowOfAPreviewOpensItsOwnHelpPage) {
  addDefinition("Party", 20, "BIN00001.E");
  keepsPaper = false;
  // Leaves runStatus unset, so the real status window comes up and can be asked for help.
  programsStatusWindow = true;
  auto s = open();
  clickButton(*s, "rbQAll");
  // Drops help calls made while the screen opened, so only the preview path is compared.
  help.calls.clear();
  // Asks each window for help as it is shown, and lists the class names in the order they
  // appeared.
  testsupport::HelpAskedOnShow asking;
  whenModal("Envelope Print", [](QDialog& d) { clickButton(d, "OkButton"); });
  auto* watch = new QTimer;
  QObject::connect(watch, &QTimer::timeout, [watch] {
    auto* preview = qobject_cast<platform::TPreviewForm*>(QApplication::activeModalWidget());
    if (!preview) return;
    watch->stop();
    watch->deleteLater();
    preview->accept();
  });
  watch->start(5);
  clickButton(*s, "PreviewButton");
  EXPECT_EQ(s->lastEnd(), EnvelopeJobEnd::Completed);
  EXPECT_EQ(asking.asked, (QStringList{"envelopes::TEnvelopePrePrint", "envelopes::TEnvelopeForm",
                                       "platform::TPreviewForm"}));
  auto page = [](int context) { return QString("context %1").arg(context); };
  // The status window has F1 alone; the others a Help button too.
  EXPECT_EQ(
      help.calls,
      (QStringList{page(kEnvelopePrePrintHelpContext), page(kEnvelopePrePrintHelpContext),
                   page(printing::kPrintStatusHelpContext), page(platform::kPreviewHelpContext),
                   page(platform::kPreviewHelpContext)}));
}

TEST_F(EnvelopeScreenTest, StartFromACurrentRecordOutsideTheChoiceStartsWithTheFirst) {
  addDefinition("Party", 20, "BIN00001.E");
  // Davis is the current record but is marked deleted, so "All records" leaves it out.
  cursor.last();  // Davis, deleted below: "All records" leaves it out
  ASSERT_TRUE(cursor.edit());
  ASSERT_TRUE(cursor.setLogical("ISDEL", true));
  ASSERT_TRUE(cursor.post());
  const uint32_t davis = cursor.recNo();
  keepsPaper = false;
  auto s = open();
  clickButton(*s, "rbQAll");
  clickButton(*s, "cbStartFromCurrent");
  whenModal("Envelope Print", [](QDialog& d) { clickButton(d, "OkButton"); });
  clickButton(*s, "PrintButton");
  // The start record lies outside the choice. The screen tells the user so and starts from the
  // first record instead.
  EXPECT_EQ(ui.infoTexts(),
            QStringList{"Current record is out of range. Starting with first record"});
  QStringList names;
  for (const labels::Placed& p : labels::placedTexts(printer->pages)) names << p.text;
  // Three pages, one for each record that is not deleted.
  EXPECT_EQ(names, (QStringList{"Return to sender", "Return to sender", "Return to sender"}));
  // After the job, the cursor is back on the record it started from.
  EXPECT_EQ(cursor.recNo(), davis);
}

TEST_F(EnvelopeScreenTest, RecordsMatchingTheFilterPrintTheMainWindowsView) {
  addDefinition("Party", 20, "BIN00001.E");
  // The filter keeps two cities. Only their records print, and the engine's filter is unchanged
  // afterwards.
  ASSERT_TRUE(engine.query("CITY = 'Springfield' .OR. CITY = 'Ogdenville'"));
  cursor.first();
  keepsPaper = false;
  auto s = open(true);
  ASSERT_TRUE(s->findChild<QRadioButton*>("rbQFilter")->isEnabled());
  clickButton(*s, "rbQFilter");
  whenModal("Envelope Print", [](QDialog& d) { clickButton(d, "OkButton"); });
  clickButton(*s, "PrintButton");
  EXPECT_EQ(printer->pages.size(), 2u);
  EXPECT_EQ(engine.dbFilter(), "CITY = 'Springfield' .OR. CITY = 'Ogdenville'");
}

TEST_F(EnvelopeScreenTest, AMissingLayoutIsToldBeforeAnyDialog) {
  addDefinition("Gone", 20, "BIN00004.E", false);
  auto s = open();
  // No dialog step is queued. The missing file is reported before any pre-print dialog opens.
  clickButton(*s, "PreviewButton");
  EXPECT_EQ(ui.infoTexts(),
            QStringList{"Envelope definition file has been removed from the sysdata directory"});
  EXPECT_EQ(s->lastEnd(), EnvelopeJobEnd::MissingLayout);
}

TEST_F(EnvelopeScreenTest, ThePrinterCalibrationIsReachableFromTheScreen) {
  auto s = open();
  steps().add("Printer Calibration", [](QDialog& d) { clickButton(d, "CancelButton"); });
  clickButton(*s, "CalibrationButton");
  EXPECT_TRUE(steps().done());
}

TEST(EnvelopeFeedDialog, EveryChoiceRedrawsThePicture) {
  // The picture is 130 wide and the envelope 100. Left leaves a 2-pixel margin; right gives 130 −
  // 100 − 2 = 28.
  EXPECT_EQ(feedPictureLeft(130, 100, kFeedLeft), 2);
  EXPECT_EQ(feedPictureLeft(130, 100, kFeedRight), 28);
  // Centred: half of 130 is 65, and half of 45 is 22 in integer division, so 65 − 22 = 43.
  EXPECT_EQ(feedPictureLeft(130, 45, kFeedCenter), 43);  // 65 - 22
  TEnvelopeFeed dialog(EnvelopeFeed(), nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Paper Feed Method");
  EXPECT_EQ(dialog.feed(), EnvelopeFeed());
  QList<QImage> pictures{dialog.picture()};
  // Each choice must produce a picture not seen before in this run.
  for (const char* name : {"LeftButton", "RightButton", "UpButton", "PortraitButton"}) {
    clickButton(dialog, name);
    EXPECT_FALSE(pictures.contains(dialog.picture())) << name;
    pictures << dialog.picture();
  }
  clickButton(dialog, "LandscapeButton");
  clickButton(dialog, "ClockwiseBox");
  EXPECT_FALSE(pictures.contains(dialog.picture()));
  // Right and Up were chosen in the loop above. Landscape with clockwise ticked keeps them.
  EXPECT_EQ(dialog.feed(), (EnvelopeFeed{kLandscapeFeed, kFaceUp, kFeedRight, true}));
  clickButton(dialog, "CenterButton");
  clickButton(dialog, "DownButton");
  EXPECT_EQ(dialog.feed(), (EnvelopeFeed{kLandscapeFeed, kFaceDown, kFeedCenter, true}));
  platform::RecordingHelp feedHelp;
  TEnvelopeFeed withHelp(EnvelopeFeed(), &feedHelp);
  clickButton(withHelp, "HelpButton");
  EXPECT_EQ(feedHelp.calls, QStringList{"context 1017"});
  TChooseEnvelopeLayout sizes(99, &feedHelp);
  EXPECT_EQ(sizes.windowTitle(), "Envelope Size");
  // Code 99 is not in the list, so the dialog starts on its first entry, code 19.
  EXPECT_EQ(sizes.code(), 19);  // a code the list lacks starts on its first entry
  clickButton(sizes, "HelpButton");
  EXPECT_EQ(feedHelp.calls.last(), "context 1081");
  // Facing up shows the front, down the back, turned for landscape.
  const QImage up = envelopeFeedPicture({kPortraitFeed, kFaceUp, kFeedLeft, false});
  const QImage down = envelopeFeedPicture({kPortraitFeed, kFaceDown, kFeedLeft, false});
  // The same feed seen face up and face down must give two different pictures.
  EXPECT_NE(up, down);
  EXPECT_NE(envelopeFeedPicture({kLandscapeFeed, kFaceUp, kFeedLeft, false}),
            envelopeFeedPicture({kLandscapeFeed, kFaceUp, kFeedLeft, true}));
}

}  // namespace
}  // namespace envelopes
