// The memo search: "Search Memo" and "Find Next" on the record view's memo
// page, in the current order and view, and the "Searching" window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "mainwindow/searching_window.h"
#include "mainwindow/record_view.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/tags_wiring.h"
#include "mainwindow/window_test.h"
#include "platform/fake_printers.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace mainwindow {
namespace {

using xbase::testing::TestDir;

TEST(MemoContains, CaseBlankMemosAndLongMemos) {
  const QString longMemo = QString(40000, 'x') + "Needle";
  struct Case {
    QString memo, text;
    bool expected;
  } cases[] = {
      {"Likes gardening", "garden", true},
      {"Likes gardening", "GARDEN", true},
      {"GARDEN party", "Garden", true},
      {"first line\r\nsecond line", "second", true},
      {"Likes gardening", "gardens", false},
      {"", "garden", false},
      {"anything", "", false},
      // Memos run longer than any screenful; the whole memo is looked at.
      {longMemo, "needle", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(memoContains(c.memo, c.text), c.expected)
        << c.memo.left(30).toStdString() << " / " << c.text.toStdString();
}

class MemoSearchTest : public WindowTest {
 protected:
  struct Row {
    QString last, memo;
  };
  void start(const QList<Row>& rows) {
    startWindow(wireTags);
    data::RecordCursor& c = window->tableQPW();
    ASSERT_TRUE(c.isOpen());
    window->setTrackTableEvents(false);
    for (const Row& r : rows) {
      ASSERT_TRUE(c.insert().isOk());
      ASSERT_TRUE(c.setText("LNAME", r.last).isOk());
      ASSERT_TRUE(c.setLogical("ISDEL", false).isOk());
      if (!r.memo.isEmpty()) {
        ASSERT_TRUE(c.setMemo("MEMO", r.memo).isOk());
      }
      ASSERT_TRUE(c.post().isOk());
    }
    window->setTrackTableEvents(true);
    window->filter().applyFilter(window->apollo1(), ui, window->globalTagId());
    window->recordFirstClick();
    // The memo page, where the buttons are.
    window->findChild<QTabBar*>("TabSet")->setCurrentIndex(1);
  }

  QPushButton* searchButton() { return window->recordView()->searchMemoButton(); }
  QPushButton* nextButton() { return window->recordView()->searchMemoNextButton(); }
  QString shownName() { return window->recordView()->editor("LNAME")->text(); }
  QString selectedText() { return window->recordView()->memo()->textCursor().selectedText(); }
};

TEST_F(MemoSearchTest, FindsFindsNextAndKeepsTheRecordWhenNothingMore) {
  start({{"Adams", "Met at the\r\nGarden Club"},
         {"Baker", ""},
         {"Clark", "Plays chess"},
         {"Dunn", "Brings gardening tools"},
         {"Evans", "garden"}});
  window->recordLastClick();
  ASSERT_TRUE(searchButton()->isVisible());
  ASSERT_TRUE(searchButton()->isEnabled());
  EXPECT_FALSE(nextButton()->isVisible());

  ui.inputs = {"GARDEN"};
  QTest::mouseClick(searchButton(), Qt::LeftButton);
  ASSERT_FALSE(ui.shown.isEmpty());
  EXPECT_EQ(ui.shown.first().kind, "input");
  EXPECT_EQ(ui.shown.first().caption, "Memo Search");
  EXPECT_EQ(ui.shown.first().text, "Search For");
  // From the first record on, not from the current one.
  EXPECT_EQ(shownName(), "Adams");
  EXPECT_EQ(window->findChild<QTabBar*>("TabSet")->currentIndex(), 1);
  EXPECT_EQ(selectedText(), "Garden");
  EXPECT_TRUE(nextButton()->isVisible());
  // Hidden while the record is edited, back when the edit ends.
  window->editButtonClick();
  EXPECT_FALSE(nextButton()->isVisible());
  window->cancelButtonClick();
  EXPECT_TRUE(nextButton()->isVisible());

  QTest::mouseClick(nextButton(), Qt::LeftButton);
  EXPECT_EQ(shownName(), "Dunn");
  EXPECT_EQ(selectedText(), "garden");
  QTest::mouseClick(nextButton(), Qt::LeftButton);
  EXPECT_EQ(shownName(), "Evans");

  // Nothing after the last match: the record stays, Find Next goes, and no
  // message box is shown (the program beeps).
  const int beepsBefore = ui.beeps;
  QTest::mouseClick(nextButton(), Qt::LeftButton);
  EXPECT_EQ(shownName(), "Evans");
  EXPECT_FALSE(nextButton()->isVisible());
  EXPECT_TRUE(ui.infoTexts().isEmpty());
  EXPECT_EQ(ui.beeps, beepsBefore + 1);

  // A text no memo holds leaves the record where it was.
  window->recordFirstClick();
  window->recordNextClick();
  ui.inputs = {"tennis"};
  QTest::mouseClick(searchButton(), Qt::LeftButton);
  EXPECT_EQ(shownName(), "Baker");
  EXPECT_FALSE(nextButton()->isVisible());

  // Cancelling the input box, or confirming nothing, searches nothing.
  ui.inputs = {QString()};
  QTest::mouseClick(searchButton(), Qt::LeftButton);
  ui.inputs = {""};
  QTest::mouseClick(searchButton(), Qt::LeftButton);
  EXPECT_EQ(shownName(), "Baker");
}

TEST_F(MemoSearchTest, FollowsTheOrderAndViewAndCutsLongTexts) {
  start({{"Zeller", "chess club"},
         {"Adams", "chess"},
         {"Moore", "chess"},
         {"Yates", QString(255, 'q')}});
  window->filter().values.texts[data::kFilterLast] = "M";
  window->filter().values.texts[data::kFilterFirst] = "";
  window->filter().applyFilter(window->apollo1(), ui, window->globalTagId());
  window->recordFirstClick();
  window->filter().values.texts[data::kFilterLast] = "";

  // Only Moore is in view.
  ui.inputs = {"chess"};
  QTest::mouseClick(searchButton(), Qt::LeftButton);
  EXPECT_EQ(shownName(), "Moore");
  QTest::mouseClick(nextButton(), Qt::LeftButton);
  EXPECT_EQ(shownName(), "Moore");

  // Every record, in last-name order: Adams before Moore before Zeller.
  window->filter().clearQueryVars();
  window->filter().applyFilter(window->apollo1(), ui, window->globalTagId());
  window->recordLastClick();
  ui.inputs = {"CHESS"};
  QTest::mouseClick(searchButton(), Qt::LeftButton);
  EXPECT_EQ(shownName(), "Adams");
  QTest::mouseClick(nextButton(), Qt::LeftButton);
  EXPECT_EQ(shownName(), "Moore");
  QTest::mouseClick(nextButton(), Qt::LeftButton);
  EXPECT_EQ(shownName(), "Zeller");

  // A text longer than 255 characters is cut to 255 before the search.
  window->recordFirstClick();
  ui.inputs = {QString(300, 'q')};
  QTest::mouseClick(searchButton(), Qt::LeftButton);
  EXPECT_EQ(shownName(), "Yates");
  EXPECT_EQ(selectedText(), QString(255, 'q'));
}

TEST_F(MemoSearchTest, CancelInTheSearchingWindowGoesBack) {
  start({{"Adams", "one"}, {"Baker", "two"}, {"Clark", "needle"}});
  window->recordNextClick();
  ASSERT_EQ(shownName(), "Baker");
  QString caption, line;
  auto* timer = new QTimer;
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [&, timer] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    caption = w->windowTitle();
    line = w->findChild<QLabel*>("SearchingLabel")->text();
    QTest::mouseClick(w->findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
    timer->deleteLater();
  });
  timer->start();
  ui.inputs = {"needle"};
  QTest::mouseClick(searchButton(), Qt::LeftButton);
  EXPECT_EQ(caption, "Searching");
  EXPECT_EQ(line, "Searching for: needle");
  EXPECT_EQ(shownName(), "Baker");
  EXPECT_FALSE(nextButton()->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace mainwindow
