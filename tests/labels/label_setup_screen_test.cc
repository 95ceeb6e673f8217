// "Print Labels" driven through its controls: an empty list, New and
// Modify through the design screen (a stand-in here), layout file numbers
// with gaps, Clone and Delete with their files, the record choice and the
// presort box, Print through the cell selection onto the test canvas, and
// the help of every window a preview opens.
#include "labels/label_setup_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "data/system_tables.h"
#include "labels/label_cells_dialog.h"
#include "labels/label_fixture.h"
#include "labels/label_printer.h"
#include "labels/presort.h"
#include "platform/fake_printers.h"
#include "platform/preview_form.h"
#include "platform/recording_help.h"
#include "printing/printer_calibration_dialog.h"
#include "support/whats_this.h"

namespace labels {
namespace {

// Runs f on the next modal window once it is up.
void whenModal(std::function<void(QWidget*)> f) {
  QTimer::singleShot(0, [f] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    f(w);
  });
}

// Runs f on the first modal window of type T, once one is up.
template <typename T>
void whenModalOf(std::function<void(T*)> f) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, f] {
    T* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!w && ++*tries < 500) return;
    timer->deleteLater();
    timer->stop();
    ASSERT_NE(w, nullptr);
    f(w);
  });
  timer->start(10);
}

void click(QWidget* w, const char* name) {
  QAbstractButton* b = w->findChild<QAbstractButton*>(name);
  ASSERT_NE(b, nullptr) << name;
  const bool left = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
  QTest::mouseClick(b, Qt::LeftButton, {}, left ? QPoint(6, b->height() / 2) : b->rect().center());
}

class LabelSetupScreenTest : public LabelFileTest {
 protected:
  void SetUp() override {
    LabelFileTest::SetUp();
    makeFile(4);
    sysdata = folder + "sysdata/";
    data::SystemTables tables(sysdata, ui);
    ASSERT_TRUE(tables.openLabelTable(labelCursor, labelEngine));
    ASSERT_TRUE(labelEngine.query("not DELETED()"));
    ASSERT_TRUE(labelEngine.setOrder(1));
    labelCursor.first();
  }
  // A stored definition with its layout file (the fixture's design).
  void addDefinition(const QString& description, const QString& binary,
                     const std::function<void(LabelDefinition&)>& change = {}) {
    LabelDefinition def = newLabelDefinition();
    def.description = description;
    def.binary = binary;
    if (change) change(def);
    ASSERT_TRUE(labelCursor.append());
    ASSERT_TRUE(writeLabelDefinition(labelCursor, def));
    ASSERT_TRUE(labelCursor.post());
    if (!binary.isEmpty()) saveLayout(binary);
  }
  std::unique_ptr<TLabelSetupScreen> open(bool filter = true) {
    LabelSetupContext c;
    c.labels = &labelCursor;
    c.address = &engine;
    c.services.printers = &printers;
    c.services.ui = &ui;
    c.help = &help;
    c.programFolder = folder;
    c.filterAvailable = filter;
    // The design screen stand-in: records what it was given, takes the
    // answer's description and writes the layout file on save.
    c.hooks.design = [this](LabelDefinition& def, const QString& path, bool isNew, QWidget*) {
      handedOver = def;
      designCalls << QString("%1 %2 %3")
                         .arg(def.description, QFileInfo(path).fileName(), isNew ? "new" : "old");
      if (designAnswer.isEmpty()) return false;
      def.description = designAnswer;
      QString error;
      return LabelFileTest::design->save(path, &error);
    };
    c.hooks.presort = [this](QWidget*) {
      // The presort itself, without its window.
      PresortRun run(cursor, folder, ui);
      return run.doTheSort({}) == PresortRun::Outcome::kCompleted;
    };
    c.printHooks.printerCanvas = [this]() -> std::unique_ptr<platform::PrintCanvas> {
      ++canvases;
      return std::make_unique<platform::LoggingCanvas>();
    };
    if (!programsStatusWindow) {
      c.printHooks.runStatus = [this](platform::PrintCanvas& canvas, LabelRun& run, bool preview) {
        TLabelPrinter window(canvas, run, preview, ui, nullptr);
        window.runJob();
        if (auto* logged = dynamic_cast<platform::LoggingCanvas*>(&canvas))
          printed = placedTexts(logged->pages);
        return window.outcome();
      };
    }
    auto screen = std::make_unique<TLabelSetupScreen>(c);
    screen->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    return screen;
  }
  // The objects of a layout file: class, place and caption of each.
  QStringList design(const QString& path) {
    layout::Design read;
    QStringList out;
    if (!read.load(path, nullptr)) return out;
    for (const auto* o : read.objectPointers()) {
      const QRect r = o->boundsRect();
      out << QString("%1 %2,%3 %4x%5")
                 .arg(o->className())
                 .arg(r.x())
                 .arg(r.y())
                 .arg(r.width())
                 .arg(r.height());
    }
    return out;
  }
  QStringList listed(TLabelSetupScreen& s) {
    QStringList out;
    auto* list = s.findChild<QListWidget*>("LabelSetupGrid");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  void select(TLabelSetupScreen& s, const QString& description) {
    auto* list = s.findChild<QListWidget*>("LabelSetupGrid");
    const auto items = list->findItems(description, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << description.toStdString();
    list->setCurrentItem(items[0]);
  }
  QString sysdata;
  data::RecordCursor labelCursor;
  data::Apollo labelEngine{&labelCursor};
  platform::FakePrinters printers{{"Laser", "Inkjet"}, "Laser"};
  platform::RecordingHelp help;
  QStringList designCalls;
  LabelDefinition handedOver;
  QString designAnswer;
  std::vector<Placed> printed;
  int canvases = 0;  // print jobs begun
  // The job shows its own status window, modally, instead of running it here.
  bool programsStatusWindow = false;
};

TEST_F(LabelSetupScreenTest, AnEmptyListOffersOnlyNewAndOk) {
  auto s = open();
  EXPECT_EQ(s->windowTitle(), "Print Labels");
  for (const char* name :
       {"ModifyButton", "PrintButton", "PreviewButton", "DeleteButton", "CloneButton"}) {
    EXPECT_FALSE(s->findChild<QPushButton*>(name)->isEnabled()) << name;
  }
  EXPECT_TRUE(s->findChild<QPushButton*>("NewButton")->isEnabled());
  EXPECT_FALSE(s->findChild<QGroupBox*>("WhatToPrint")->isVisible());
  EXPECT_FALSE(s->findChild<QGroupBox*>("PrinterPanel")->isVisible());
  click(s.get(), "HelpButton");
  EXPECT_EQ(help.calls, QStringList{"context 1075"});
}

// The window opens at one size whether it lists designs or none, so that
// it neither changes width nor moves from one visit to the next.
TEST_F(LabelSetupScreenTest, TheWindowKeepsItsSizeWithOrWithoutDesigns) {
  QSize empty;
  {
    auto s = open();
    empty = s->size();
  }
  addDefinition("Holiday cards for the whole street", "BIN00001.L");
  auto s = open();
  EXPECT_EQ(s->size(), empty);
  EXPECT_TRUE(s->findChild<QGroupBox*>("WhatToPrint")->isVisible());
}

TEST_F(LabelSetupScreenTest, PrinterCalibrationOpensOnTheChosenPrinter) {
  addDefinition("Mine", "BIN00001.L");
  auto s = open();
  s->findChild<QComboBox*>("PrinterList")->textActivated("Inkjet");
  QString seen;
  whenModalOf<printing::PrinterCalibrationDialog>([&](printing::PrinterCalibrationDialog* d) {
    seen = d->findChild<QComboBox*>("PrinterList")->currentText();
    click(d, "CancelButton");
  });
  click(s.get(), "CalibrationButton");
  EXPECT_EQ(seen, "Inkjet");
  EXPECT_EQ(printers.currentPrinter(), "Inkjet");
}

TEST_F(LabelSetupScreenTest, NewTakesTheFirstFreeLayoutNumberAndIsStoredOnlyWhenSaved) {
  saveLayout("BIN00001.L");
  saveLayout("bin00003.l");
  QFile(folder + "PRESORT.PSL").open(QIODevice::WriteOnly);
  auto s = open();
  EXPECT_FALSE(QFile::exists(folder + "PRESORT.PSL"));  // a presort lasts one visit

  click(s.get(), "NewButton");  // abandoned: nothing is written
  EXPECT_EQ(designCalls, QStringList{"<New Label> BIN00002.L new"});
  EXPECT_TRUE(listed(*s).isEmpty());
  EXPECT_FALSE(QFile::exists(sysdata + "BIN00002.L"));

  designAnswer = "Holiday cards";
  click(s.get(), "NewButton");
  EXPECT_EQ(listed(*s), QStringList{"Holiday cards"});
  EXPECT_TRUE(QFile::exists(sysdata + "BIN00002.L"));
  EXPECT_EQ(readLabelDefinition(labelCursor).binary, "BIN00002.L");
  EXPECT_EQ(s->findChild<QLabel*>("Stock0")->text(), newLabelDefinition().templateDescription);
  EXPECT_EQ(s->findChild<QLabel*>("Stock3")->text(), "3");
  EXPECT_TRUE(s->findChild<QPushButton*>("PrintButton")->isEnabled());
  EXPECT_TRUE(s->findChild<QGroupBox*>("WhatToPrint")->isVisible());

  // Modify hands the stored values over and writes back what came back.
  designCalls.clear();
  designAnswer = "Holiday labels";
  click(s.get(), "ModifyButton");
  EXPECT_EQ(designCalls, QStringList{"Holiday cards BIN00002.L old"});
  EXPECT_EQ(listed(*s), QStringList{"Holiday labels"});

  // A vanished layout opens as a new file under the next free name.
  QFile::remove(sysdata + "BIN00002.L");
  designCalls.clear();
  click(s.get(), "ModifyButton");
  EXPECT_EQ(designCalls, QStringList{"Holiday labels BIN00002.L old"});
  EXPECT_TRUE(QFile::exists(sysdata + "BIN00002.L"));
}

// New starts on the stock its template names, measured as the catalogue
// measures it, so that picking the same template later moves nothing; with
// no catalogue the built-in values stand, and nothing is said.
TEST_F(LabelSetupScreenTest, NewTakesTheGeometryOfTheTemplateItNames) {
  struct Case {
    bool catalogue;
    float left, horizPitch, vertPitch;
    QString art;
  };
  for (const Case& c :
       {Case{true, 0.156f, 2.781f, 1.0f, "AV5160.SVG"}, Case{false, 0.188f, 2.765f, 1.01f, ""}}) {
    SCOPED_TRACE(c.catalogue);
    for (const char* f : {"LBLTPL.DBF", "LBLTPL.CDX"}) {
      QFile::remove(sysdata + f);
      if (c.catalogue)
        ASSERT_TRUE(QFile::copy(QStringLiteral(QP_SHARE_DIR "/sysdata/") + f, sysdata + f));
    }
    ui.clear();
    auto s = open();
    click(s.get(), "NewButton");
    EXPECT_EQ(handedOver.description, "<New Label>");
    EXPECT_EQ(handedOver.templateDescription, "Avery 5160  Address");
    EXPECT_FLOAT_EQ(handedOver.leftMargin, c.left);
    EXPECT_FLOAT_EQ(handedOver.horizPitch, c.horizPitch);
    EXPECT_FLOAT_EQ(handedOver.vertPitch, c.vertPitch);
    EXPECT_FLOAT_EQ(handedOver.topMargin, 0.5f);
    EXPECT_EQ(handedOver.across, 3);
    EXPECT_EQ(handedOver.down, 10);
    EXPECT_EQ(handedOver.art, c.art);
    EXPECT_TRUE(ui.shown.isEmpty());
  }
}

// A damaged layout file is reported with the design it holds and its file,
// and nothing is cloned from it.
TEST_F(LabelSetupScreenTest, ADamagedLayoutIsReportedByTheDesignsName) {
  addDefinition("Holiday", "BIN00001.L");
  {
    QFile f(sysdata + "BIN00001.L");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() / 2));
  }
  auto s = open();
  select(*s, "Holiday");
  ui.answers = {true};
  ui.clear();
  click(s.get(), "CloneButton");
  EXPECT_EQ(ui.infoTexts(), QStringList{"The design \"Holiday\" (BIN00001.L) cannot be "
                                        "read:\r\nStream read error"});
  EXPECT_EQ(listed(*s), QStringList{"Holiday"});
}

TEST_F(LabelSetupScreenTest, CloneCopiesRowAndLayoutAndDeleteRemovesBoth) {
  const QString longName = QString(50, 'x');
  addDefinition("Mine", "BIN00001.L");
  addDefinition(longName, "BIN00003.L");
  addDefinition("Lost", "BIN00009.L");
  QFile::remove(sysdata + "BIN00009.L");
  auto s = open();
  EXPECT_EQ(listed(*s), (QStringList{"Lost", "Mine", longName}));

  select(*s, "Mine");
  ui.answers = {false};
  click(s.get(), "CloneButton");
  EXPECT_EQ(ui.shown.last().text, "Clone \"Mine\"?");
  EXPECT_EQ(ui.shown.last().caption, "CLONE");
  EXPECT_EQ(listed(*s).size(), 3);

  ui.answers = {true};
  click(s.get(), "CloneButton");
  EXPECT_TRUE(listed(*s).contains("Clone of :Mine"));
  EXPECT_EQ(design(sysdata + "BIN00002.L"), design(sysdata + "BIN00001.L"));

  select(*s, longName);
  ui.answers = {true};
  click(s.get(), "CloneButton");
  EXPECT_TRUE(listed(*s).contains("Clone of :" + QString(40, 'x')));
  EXPECT_FALSE(design(sysdata + "BIN00004.L").isEmpty());

  select(*s, "Lost");
  ui.answers = {true};
  ui.clear();
  click(s.get(), "CloneButton");
  EXPECT_EQ(ui.infoTexts(),
            QStringList{"Label definition file has been removed from the sysdata directory"});
  EXPECT_EQ(listed(*s).size(), 5);

  select(*s, "Mine");
  ui.answers = {true};
  click(s.get(), "DeleteButton");
  EXPECT_EQ(ui.shown.last().text, "Delete \"Mine\"?");
  EXPECT_EQ(ui.shown.last().caption, "DELETE");
  EXPECT_FALSE(listed(*s).contains("Mine"));
  EXPECT_FALSE(QFile::exists(sysdata + "BIN00001.L"));
  EXPECT_TRUE(QFile::exists(sysdata + "BIN00002.L"));
}

TEST_F(LabelSetupScreenTest, TheRecordChoiceGovernsThePresortBox) {
  addDefinition("Mine", "BIN00001.L");
  auto s = open();
  auto* presort = s->findChild<QCheckBox*>("cbPresort");
  EXPECT_TRUE(s->findChild<QRadioButton*>("rbQFilter")->isChecked());
  click(s.get(), "cbPresort");
  click(s.get(), "rbQAll");
  EXPECT_TRUE(presort->isChecked());  // a ticked box stays ticked
  click(s.get(), "rbQCurrent");
  EXPECT_FALSE(presort->isChecked());
  EXPECT_FALSE(presort->isEnabled());
  click(s.get(), "rbQAll");
  EXPECT_FALSE(presort->isChecked());
  EXPECT_TRUE(presort->isEnabled());

  auto plain = open(false);
  EXPECT_FALSE(plain->findChild<QRadioButton*>("rbQFilter")->isEnabled());
  EXPECT_TRUE(plain->findChild<QRadioButton*>("rbQAll")->isChecked());
}

TEST_F(LabelSetupScreenTest, PrintAsksForTheCellsAndPrintsOnThem) {
  addDefinition("Mine", "BIN00001.L");
  auto s = open();
  click(s.get(), "rbQAll");
  s->findChild<QComboBox*>("PrinterList")->textActivated("Inkjet");
  EXPECT_EQ(printers.currentPrinter(), "Inkjet");
  whenModal([this](QWidget* w) {
    auto* d = qobject_cast<TSelectSpecificLabels*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Labels Print");
    SheetPicture* picture = d->picture();
    // Avery 5160 at a fifth of screen size.
    EXPECT_EQ(picture->sheetRect(), QRect(QPoint(10, 10), QPoint(173, 221)));
    EXPECT_EQ(picture->cellPictureRect(1, 2), QRect(3 + 53 + 10, 9 + 2 * 19 + 10, 50, 19));
    click(d, "NoneButton");
    click(d, "OkButton");
    EXPECT_EQ(ui.infoTexts().last(), "You must select at least one card to print");
    EXPECT_TRUE(d->isVisible());
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->cellPictureRect(1, 0).center());
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->cellPictureRect(2, 0).center());
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->cellPictureRect(2, 0).center());
    d->copiesBox()->setValue(2);
    click(d, "OkButton");
  });
  click(s.get(), "PrintButton");
  ASSERT_EQ(printed.size(), 8u);  // four records, two each, all in cell 1
  for (const Placed& p : printed) {
    EXPECT_NEAR(p.x, 0.188 + 2.765, 1e-6);
    EXPECT_NEAR(p.y, 0.5, 1e-6);
  }
  EXPECT_EQ(printed[0].text, "R01");
  EXPECT_EQ(printed[7].text, "R04");
  EXPECT_EQ(s->lastEndLine(), "\rLabel Print Completed!");
  EXPECT_EQ(s->copies(), 2);
  EXPECT_TRUE(s->cells()[1]);
  EXPECT_FALSE(s->cells()[0]);

  // The selection stays for the next run; Cancel prints nothing.
  printed.clear();
  whenModal([](QWidget* w) {
    auto* d = qobject_cast<TSelectSpecificLabels*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->copiesBox()->value(), 2);
    click(d, "CancelButton");
  });
  click(s.get(), "PrintButton");
  EXPECT_TRUE(printed.empty());
}

TEST_F(LabelSetupScreenTest, AStockThatCannotPrintIsRefusedBeforeTheCellsAreAsked) {
  addDefinition("Stacked", "BIN00001.L", [](LabelDefinition& d) { d.vertPitch = 0; });
  addDefinition("Off the sheet", "BIN00002.L",
                [](LabelDefinition& d) { d.across = 99, d.down = 99, d.topMargin = 99.999f; });
  auto s = open();
  click(s.get(), "rbQAll");
  // No window may open: the cell selection would wait for a click.
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      ADD_FAILURE() << "a window opened: " << d->windowTitle().toStdString();
      d->reject();
    }
  });
  guard.start(0);
  const struct {
    const char* design;
    const char* button;
    QString message;
  } cases[] = {
      {"Stacked", "PrintButton", "Vertical Pitch must be at least = Label Height"},
      {"Off the sheet", "PreviewButton",
       "The last column of labels ends 273.783 inches from the left edge, beyond the Page Width "
       "of 8.5 inches: Left Margin, Horizontal Pitch, Across or Label Width is too large"},
  };
  for (const auto& c : cases) {
    select(*s, c.design);
    ui.clear();
    click(s.get(), c.button);
    EXPECT_EQ(ui.infoTexts(), QStringList{c.message}) << c.design;
    EXPECT_EQ(s->lastEnd(), LabelJobEnd::StockRefused) << c.design;
  }
  guard.stop();
  EXPECT_EQ(canvases, 0);
  EXPECT_TRUE(printed.empty());
}

TEST_F(LabelSetupScreenTest, AnEmptyChoiceSaysSoAndPrintsNothing) {
  addDefinition("Mine", "BIN00001.L");
  auto s = open();
  // The filter of the main window matches nothing.
  ASSERT_TRUE(engine.query("LNAME = \"Z\""));
  whenModal([](QWidget* w) { click(w, "OkButton"); });
  click(s.get(), "PrintButton");
  EXPECT_EQ(ui.infoTexts(), QStringList{"No records to print"});
  EXPECT_EQ(s->lastEnd(), LabelJobEnd::NoRecords);
  EXPECT_EQ(s->lastEndLine(), "");
  EXPECT_EQ(canvases, 0);

  // All records in presort order, when no ZIP counts for the presort.
  ASSERT_TRUE(engine.query(""));
  makeFile({"", "K1A 0B1"});
  click(s.get(), "rbQAll");
  click(s.get(), "cbPresort");
  ui.clear();
  whenModal([](QWidget* w) { click(w, "OkButton"); });
  click(s.get(), "PrintButton");
  EXPECT_EQ(ui.infoTexts(), QStringList{"No records to print"});
  EXPECT_EQ(s->lastEnd(), LabelJobEnd::NoRecords);
  EXPECT_EQ(canvases, 0);
  EXPECT_TRUE(printed.empty());
}

TEST_F(LabelSetupScreenTest, PreviewShowsTheLabelsAtPageWidth) {
  addDefinition("Mine", "BIN00001.L");
  auto s = open();
  click(s.get(), "rbQAll");
  whenModal([](QWidget* w) { click(w, "OkButton"); });
  int pages = 0;
  double zoom = 0, pageWidth = 0;
  whenModalOf<platform::TPreviewForm>([&](platform::TPreviewForm* form) {
    pages = form->pageCount();
    zoom = form->zoomPercent();
    form->zoomPageWidth();
    pageWidth = form->zoomPercent();
    form->reject();
  });
  click(s.get(), "PreviewButton");
  EXPECT_EQ(pages, 1);
  EXPECT_GT(zoom, 0);
  EXPECT_NEAR(zoom, pageWidth, 3);  // a scroll bar may take its share of the width
  EXPECT_EQ(s->lastEnd(), LabelJobEnd::Completed);
}

// Each window on the way to a preview, asked for help as it comes up, opens
// its own page: the screen lends them its help.
TEST_F(LabelSetupScreenTest, EveryWindowOfAPreviewOpensItsOwnHelpPage) {
  addDefinition("Mine", "BIN00001.L");
  programsStatusWindow = true;
  auto s = open();
  click(s.get(), "rbQAll");
  help.calls.clear();
  testsupport::HelpAskedOnShow asking;
  whenModal([](QWidget* w) { click(w, "OkButton"); });
  whenModalOf<platform::TPreviewForm>([](platform::TPreviewForm* form) { form->reject(); });
  click(s.get(), "PreviewButton");
  EXPECT_EQ(s->lastEnd(), LabelJobEnd::Completed);
  EXPECT_EQ(asking.asked, (QStringList{"labels::TSelectSpecificLabels", "labels::TLabelPrinter",
                                       "platform::TPreviewForm"}));
  auto page = [](int context) { return QString("context %1").arg(context); };
  // The cells and the preview have a Help button and F1, the status window F1.
  EXPECT_EQ(help.calls, (QStringList{page(kLabelCellsHelpContext), page(kLabelCellsHelpContext),
                                     page(printing::kPrintStatusHelpContext),
                                     page(platform::kPreviewHelpContext),
                                     page(platform::kPreviewHelpContext)}));
}

}  // namespace
}  // namespace labels
