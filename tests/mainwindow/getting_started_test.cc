// The Getting Started screen: every link opens its help page, and the
// start-up choice is kept in the settings file. The Help buttons of the
// main window's small dialogs reach pages that exist.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>

#include <QFile>
#include <QPushButton>
#include <functional>
#include <memory>

#include "data/settings.h"
#include "mainwindow/field_lengths_dialog.h"
#include "mainwindow/getting_started.h"
#include "mainwindow/new_database_dialog.h"
#include "mainwindow/rebuild_indexes_dialog.h"
#include "mainwindow/system_reindex_dialog.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace mainwindow {
namespace {

using xbase::testing::TestDir;

// A link's visible text and a point to click it at, as collected by linksOf and clicked by the
// first test.
struct Link {
  QString text;
  QPoint where;  // in the browser's viewport
};

// The links of the text as a reader sees them, with a point inside each.
QList<Link> linksOf(QTextBrowser* browser) {
  QList<Link> links;
  // Walks every block and every fragment in document order, so the list comes out in the order a
  // reader meets the links; a link whose text spans several formats yields one entry per anchor
  // fragment.
  for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isAnchor()) continue;
      QTextCursor cursor(browser->document());
      // One character into the fragment, so the caret rectangle lies on the link's text rather
      // than on its edge with the text before it.
      cursor.setPosition(fragment.position() + 1);
      // cursorRect is in viewport coordinates, which is what the mouse click on the viewport
      // expects.
      links.append({fragment.text(), browser->cursorRect(cursor).center()});
    }
  }
  return links;
}

TEST(GettingStarted, LinksOpenTheirHelpPages) {
  TestDir dir;
  data::Settings settings(QString::fromStdString(dir.file("QUILLP.ini")));
  platform::RecordingHelp help;
  TGettingStarted dialog(settings, help);
  dialog.resize(700, 600);
  dialog.show();
  // The points come from the laid-out document, so the dialog must be shown and exposed before
  // linksOf runs.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

  QTextBrowser* browser = dialog.findChild<QTextBrowser*>("GettingStartedText");
  ASSERT_TRUE(browser);
  EXPECT_TRUE(browser->isReadOnly());
  QStringList texts;
  for (const Link& link : linksOf(browser)) {
    texts.append(link.text);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, link.where);
  }
  // The nine link texts in document order; each click below is matched by position against the
  // help calls.
  EXPECT_EQ(texts.join(',').toStdString(),
            "NEW,DBASE,ASCII,ADD,CHANGE,FIND,DELETE,TECHNICAL SUPPORT,FREQUENTLY ASKED QUESTIONS");
  // One help call per click, in the same order: ADD and CHANGE both lead to context 1030.
  EXPECT_EQ(help.calls.join(',').toStdString(),
            "context 1037,context 1021,context 1023,context 1030,context 1030,context 1026,"
            "context 2099,context 1015,context 2098");
  // A link name the screen does not know gives context 0.
  EXPECT_EQ(gettingStartedLinkContext("elsewhere"), 0);
}

TEST(GettingStarted, DoNotShowIsKept) {
  TestDir dir;
  data::Settings settings(QString::fromStdString(dir.file("QUILLP.ini")));
  platform::RecordingHelp help;
  // First pass: the box starts unticked, a click ticks it and the setting reads true. Second pass:
  // a fresh dialog reads that stored true, shows the box ticked, and a click clears it to false.
  for (bool tick : {true, false}) {
    TGettingStarted dialog(settings, help);
    auto* check = dialog.findChild<QCheckBox*>("DontShowCheck");
    ASSERT_TRUE(check);
    EXPECT_EQ(check->text(), "Do not show this screen at start up");
    EXPECT_EQ(check->isChecked(), !tick);
    check->click();
    // The default passed is the opposite of the expected value, so a key that was never written
    // fails the check.
    EXPECT_EQ(settings.readBool("Misc", "GettingStarted", !tick), tick);
  }
}

// Each window's Help button and each link of the welcome text lead to a page
// the program ships.
TEST(GettingStarted, HelpButtonsAndLinksHavePages) {
  TestDir dir;
  data::Settings settings(QString::fromStdString(dir.file("QUILLP.ini")));
  platform::RecordingHelp help;
  platform::ScriptedUi ui;
  data::RecordCursor cursor;
  data::Apollo engine(&cursor);
  const QString sysdata = QString::fromStdString(dir.path());
  // Each factory builds one dialog; the owning pointer made on the next line is a temporary, so
  // each dialog is destroyed once its Help button has been clicked.
  const std::function<std::unique_ptr<QDialog>()> dialogs[] = {
      [&] { return std::make_unique<TQPReindex>(cursor, engine, ui, help); },
      [&] { return std::make_unique<TSystemReindex>(sysdata, ui, help); },
      [&] { return std::make_unique<TNewDataBaseName>(settings, help); },
      [&] { return std::make_unique<TSpecifyFieldLengths>(data::NewFileWidths(), help); },
      [&] { return std::make_unique<TGettingStarted>(settings, help); },
  };
  for (const auto& make : dialogs) make()->findChild<QPushButton*>("HelpButton")->click();
  // One context per dialog, in the order of the factories.
  EXPECT_EQ(help.calls.join(',').toStdString(),
            "context 1101,context 1102,context 1103,context 1104,context 1105");

  const QString folder = QP_SOURCE_DIR "/help";
  const platform::HelpIndex index = platform::HelpIndex::load(folder);
  // The five Help button contexts followed by the nine link contexts of the first test, with 1030
  // listed once.
  for (int context :
       {1101, 1102, 1103, 1104, 1105, 1037, 1021, 1023, 1030, 1026, 2099, 1015, 2098}) {
    const QString page = index.pageFor(context);
    EXPECT_FALSE(page.isEmpty()) << context;
    EXPECT_TRUE(QFile::exists(folder + "/" + page)) << context;
  }
}

}  // namespace
}  // namespace mainwindow
