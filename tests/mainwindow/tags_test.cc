// Tags driven as a user drives them: a press on the Tagged box, Clear Tags,
// Tag All Filter Matches with its "Tagging" window, and a tagged-only filter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "data/clock.h"
#include "data/tag_id.h"
#include "mainwindow/browse_wiring.h"
#include "mainwindow/record_view.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/tags.h"
#include "mainwindow/tags_wiring.h"
#include "mainwindow/window_test.h"
#include "platform/fake_printers.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace mainwindow {
namespace {

using xbase::testing::TestDir;

// Calls step with the modal dialog on screen each time events run, until it
// returns true.
void driveModal(std::function<bool(QWidget*)> step) {
  // A zero-interval timer fires on each pass of any event loop, including a modal one. step is
  // called only while a modal widget is up, and the timer is deleted once step returns true.
  auto* timer = new QTimer;
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, step] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && step(w)) timer->deleteLater();
  });
  timer->start();
}

class TagsTest : public WindowTest {
 protected:
  // A null QDateTime ends the clock override, so later tests see the real time.
  ~TagsTest() override { data::Clock::setNowForTests(QDateTime()); }

  // Rows are inserted with table tracking off. applyFilter with empty criteria then refreshes the
  // view and moves to the first record.
  void start(const QStringList& lastNames) {
    startWindow(wireTags);
    data::RecordCursor& c = window->tableQPW();
    ASSERT_TRUE(c.isOpen());
    window->setTrackTableEvents(false);
    for (const QString& last : lastNames) {
      ASSERT_TRUE(c.insert().isOk());
      ASSERT_TRUE(c.setText("LNAME", last).isOk());
      ASSERT_TRUE(c.setLogical("ISDEL", false).isOk());
      ASSERT_TRUE(c.post().isOk());
    }
    window->setTrackTableEvents(true);
    applyFilter();
  }

  void applyFilter() {
    window->filter().applyFilter(window->apollo1(), ui, window->globalTagId());
    window->recordFirstClick();
  }
  void pressTagged() {
    QCheckBox* box = window->recordView()->tagged();
    // Press and release are sent separately so the box sees each event on its own.
    QTest::mousePress(box, Qt::LeftButton);
    QTest::mouseRelease(box, Qt::LeftButton);
  }
  QString shownName() { return window->recordView()->editor("LNAME")->text(); }
  QString status() { return window->findChild<QLabel*>("FilterStatus")->text(); }
  // Last names of the tagged records, whatever the view, in record order.
  QStringList taggedNames() {
    data::RecordCursor& c = window->tableQPW();
    QStringList names;
    const uint32_t at = c.recNo();
    for (uint32_t r = 1; r <= c.recordCount(); ++r) {
      c.goTo(r);
      if (c.logical("Tagged")) names << c.text("LNAME");
    }
    c.goTo(at);
    return names;
  }
  // The table, memo and index files are joined into one byte array. A file that cannot be opened
  // is skipped. Tests compare the result before and after to show nothing was written.
  QByteArray fileBytes() {
    QByteArray all;
    for (const char* ext : {".DBF", ".FPT", ".CDX"}) {
      QFile f(home + "DATA/add0001" + ext);
      if (f.open(QIODevice::ReadOnly)) all += f.readAll();
    }
    return all;
  }
};

TEST_F(TagsTest, PressOnTheTaggedBoxTagsAndUntags) {
  start({"Adams", "Baker", "Clark"});
  data::RecordCursor& c = window->tableQPW();
  const QString id = window->globalTagId();
  ASSERT_FALSE(id.isEmpty());
  QCheckBox* box = window->recordView()->tagged();
  EXPECT_FALSE(box->isChecked());

  // Outside an edit, a press posts the tag at once and the cursor goes back to browse.
  pressTagged();
  EXPECT_EQ(c.state(), xbase::EditState::kBrowse);  // posted at once
  EXPECT_EQ(c.text("TAG"), id);
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(window->trackTableEvents());
  EXPECT_EQ(taggedNames(), QStringList{"Adams"});

  pressTagged();
  EXPECT_EQ(c.text("TAG"), "");
  EXPECT_FALSE(box->isChecked());
  EXPECT_TRUE(taggedNames().isEmpty());

  // Inside an edit the tag waits for Save: Cancel drops it, Save keeps it.
  window->editButtonClick();
  pressTagged();
  EXPECT_EQ(c.state(), xbase::EditState::kEdit);
  EXPECT_TRUE(box->isChecked());
  window->cancelButtonClick();
  EXPECT_FALSE(box->isChecked());
  EXPECT_TRUE(taggedNames().isEmpty());
  window->editButtonClick();
  pressTagged();
  ASSERT_TRUE(window->saveButtonClick());
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(taggedNames(), QStringList{"Adams"});

  // A right press does nothing.
  QTest::mousePress(box, Qt::RightButton);
  EXPECT_EQ(taggedNames(), QStringList{"Adams"});
}

TEST_F(TagsTest, AToggleTheFileRefusesSaysWhyAndChangesNothing) {
  start({"Adams", "Baker"});
  data::RecordCursor& c = window->tableQPW();
  QCheckBox* box = window->recordView()->tagged();
  pressTagged();  // Adams is tagged
  ASSERT_TRUE(box->isChecked());
  const QByteArray before = fileBytes();
  // From here every post is refused, for both untagging and tagging.
  c.beforePost = [] { return false; };
  const struct {
    const char* what;
    QString message;
    bool checked;
  } cases[] = {
      {"untag Adams", "The record could not be untagged: post refused", true},
      {"tag Baker", "The record could not be tagged: post refused", false},
  };
  for (const auto& k : cases) {
    // Before the tag case, the view moves on from Adams to Baker.
    if (k.what == std::string("tag Baker")) window->recordNextClick();
    ui.clear();
    pressTagged();
    EXPECT_EQ(ui.infoTexts(), QStringList{k.message}) << k.what;
    EXPECT_EQ(box->isChecked(), k.checked) << k.what;
    EXPECT_EQ(c.state(), xbase::EditState::kBrowse) << k.what;
    EXPECT_TRUE(window->trackTableEvents()) << k.what;
    // A refused post leaves the table, memo and index files byte for byte as they were.
    EXPECT_EQ(fileBytes(), before) << k.what;
  }
  c.beforePost = nullptr;
  EXPECT_EQ(taggedNames(), QStringList{"Adams"});
}

TEST_F(TagsTest, UntaggingTheLastTaggedRecordClearsATaggedOnlyFilter) {
  start({"Adams", "Baker", "Clark"});
  pressTagged();  // Adams
  window->recordNextClick();
  window->recordNextClick();
  pressTagged();  // Clark
  // Showing only tagged records matches Adams and Clark, so the status reads 2.
  window->filter().values.taggedOnly = true;
  applyFilter();
  EXPECT_EQ(status(), "2 filter matches");
  EXPECT_EQ(shownName(), "Adams");

  // Untagging Adams drops the count to 1. A first-record click then shows Clark.
  pressTagged();
  EXPECT_EQ(status(), "1 filter matches");
  window->recordFirstClick();
  EXPECT_EQ(shownName(), "Clark");
  // Untagging the last tagged record empties the tagged-only filter, so it is dropped and all 3
  // records show.
  pressTagged();
  EXPECT_TRUE(window->filter().expression.isEmpty());
  EXPECT_EQ(status(), "3 records (no filter)");
  EXPECT_EQ(shownName(), "Adams");
  EXPECT_TRUE(taggedNames().isEmpty());
}

TEST_F(TagsTest, ClearTagsUntagsEverythingWithoutTouchingTheFile) {
  data::Clock::setNowForTests(QDateTime(QDate(2027, 3, 15), QTime(10, 20, 30)));
  start({"Adams", "Baker", "Clark"});
  const QString oldId = window->globalTagId();
  // The clock is moved on so the id made by Clear Tags differs from the one made at start.
  data::Clock::setNowForTests(QDateTime(QDate(2027, 6, 1), QTime(9, 0, 0)));
  pressTagged();
  window->recordLastClick();
  pressTagged();
  window->filter().values.taggedOnly = true;
  applyFilter();
  ASSERT_EQ(status(), "2 filter matches");
  const QByteArray before = fileBytes();

  // Clear Tags replaces the global id and stores it in the settings. Records still hold the old
  // id, so they no longer count as tagged, and the record files are not written.
  window->trigger("ClearTags1");
  const QString newId = data::newTagId(QDateTime(QDate(2027, 6, 1), QTime(9, 0, 0)));
  EXPECT_NE(newId, oldId);
  EXPECT_EQ(window->globalTagId(), newId);
  EXPECT_EQ(window->settings().readString("Misc", "GlobalTagId"), newId);
  EXPECT_TRUE(ui.shown.isEmpty());
  EXPECT_TRUE(taggedNames().isEmpty());
  EXPECT_FALSE(window->recordView()->tagged()->isChecked());
  // The tagged-only filter matches nothing now and is dropped.
  EXPECT_EQ(status(), "3 records (no filter)");
  EXPECT_EQ(fileBytes(), before);

  // A second clear within the same second still makes a new identifier;
  // records tagged in between are untagged by it.
  pressTagged();
  // The clock is still fixed, yet the new id still differs from the previous one. The record
  // tagged just before is untagged by it.
  window->trigger("ClearTags1");
  EXPECT_NE(window->globalTagId(), newId);
  EXPECT_EQ(window->settings().readString("Misc", "GlobalTagId"), window->globalTagId());
  EXPECT_TRUE(taggedNames().isEmpty());
}

// Records tagged in a run whose settings file cannot be written stay tagged
// until the program closes, whatever reads the identifier again meanwhile.
TEST_F(TagsTest, TagsHoldForTheRunWhenTheSettingsFileCannotBeWritten) {
  start({"Adams", "Baker"});
  wireBrowsePreferences(*window);
  // Replacing the settings file with a folder of the same name makes writing the settings fail.
  ASSERT_TRUE(QFile::remove(home + "QUILLP.ini"));
  ASSERT_TRUE(QDir(home).mkdir("QUILLP.ini"));

  window->trigger("ClearTags1");
  const QString id = window->globalTagId();
  pressTagged();
  ASSERT_EQ(taggedNames(), QStringList{"Adams"});

  // Preferences read the identifier again, as the start does.
  QTimer::singleShot(0, [] {
    // This closes the Preferences dialog as soon as it opens.
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
  });
  window->trigger("mnuPreferences");
  QTest::qWait(10);
  EXPECT_EQ(window->globalTagId(), id);
  EXPECT_EQ(taggedNames(), QStringList{"Adams"});
  int told = 0;
  for (const QString& text : ui.infoTexts()) {
    if (text.startsWith("Unable to write the settings file ")) ++told;
  }
  // The failed write is reported exactly once in this run.
  EXPECT_EQ(told, 1);
}

TEST_F(TagsTest, TagAllTagsExactlyTheFilterMatches) {
  start({"Baker", "Adams", "Brown", "Clark", "Bell"});
  // With no filter set, Tag All is disabled.
  EXPECT_FALSE(window->action("mnuTagAllFilterMatches")->isEnabled());  // no filter yet
  // A last name starting with "b" matches Baker, Brown and Bell, so the status reads 3.
  window->filter().values.texts[data::kFilterLast] = "b";
  applyFilter();
  ASSERT_EQ(status(), "3 filter matches");
  ASSERT_TRUE(window->action("mnuTagAllFilterMatches")->isEnabled());

  // No leaves everything as it was.
  ui.answers = {false};
  window->action("mnuTagAllFilterMatches")->trigger();
  EXPECT_EQ(ui.shown.last().text, "Tag all records matching filter?");
  EXPECT_EQ(ui.shown.last().caption, "TAG ALL");
  EXPECT_TRUE(taggedNames().isEmpty());

  ui.answers = {true};
  QString title, caption;
  bool updatesSuspended = false, tracking = true;
  driveModal([&](QWidget* w) {
    auto* ok = w->findChild<QPushButton*>("OkButton");
    // While Ok is hidden, tagging is still running. The callback records the table's state at that
    // moment and keeps waiting.
    if (!ok->isVisible()) {
      updatesSuspended = window->tableQPW().controlsDisabled();
      tracking = window->trackTableEvents();
      return false;
    }
    caption = w->windowTitle();
    title = w->findChild<QLabel*>("TitleLabel")->text();
    EXPECT_EQ(w->findChild<QLabel*>("CountLabel")->text(), "");
    QTest::mouseClick(ok, Qt::LeftButton);
    return true;
  });
  window->action("mnuTagAllFilterMatches")->trigger();
  EXPECT_EQ(caption, "Tagging");
  EXPECT_EQ(title, "Complete");
  EXPECT_TRUE(updatesSuspended);
  EXPECT_FALSE(tracking);
  EXPECT_EQ(taggedNames(), (QStringList{"Baker", "Brown", "Bell"}));
  // Afterwards: the filter's first record, shown tagged, everything back on.
  EXPECT_EQ(shownName(), "Baker");
  EXPECT_TRUE(window->recordView()->tagged()->isChecked());
  EXPECT_TRUE(window->trackTableEvents());
  EXPECT_FALSE(window->tableQPW().controlsDisabled());
  EXPECT_EQ(status(), "3 filter matches");
}

TEST_F(TagsTest, CancellingTaggingHalfwayKeepsWhatWasTagged) {
  QStringList names;
  // Twenty names, Name00 to Name19, all match "Name".
  for (int i = 0; i < 20; ++i) names << QString("Name%1").arg(i, 2, 10, QChar('0'));
  start(names);
  window->filter().values.texts[data::kFilterLast] = "Name";
  applyFilter();
  ASSERT_EQ(status(), "20 filter matches");

  // TAG ALL: Yes; at 3 tagged "Cancel Tagging?": No; at 5: Yes.
  ui.answers = {true, false, true};
  QString title;
  driveModal([&](QWidget* w) {
    const QString count = w->findChild<QLabel*>("CountLabel")->text();
    auto* cancel = w->findChild<QPushButton*>("CancelButton");
    // The size of ui.answers shows which question was just used. Size 2 means the TAG ALL Yes was
    // taken, and pressing Cancel at 3 uses up the No. At 5, the last answer, Yes, stops the
    // tagging.
    if (count == "3 tagged" && ui.answers.size() == 2) QTest::mouseClick(cancel, Qt::LeftButton);
    if (count == "5 tagged" && ui.answers.size() == 1) QTest::mouseClick(cancel, Qt::LeftButton);
    auto* ok = w->findChild<QPushButton*>("OkButton");
    if (!ok->isVisible()) return false;
    title = w->findChild<QLabel*>("TitleLabel")->text();
    QTest::mouseClick(ok, Qt::LeftButton);
    return true;
  });
  window->trigger("mnuTagAllFilterMatches");
  EXPECT_EQ(title, "Cancelled before completion");
  // The records tagged before the cancel at 5 are kept, which is the first five names in record
  // order.
  EXPECT_EQ(taggedNames(), names.mid(0, 5));
  int asked = 0;
  for (const auto& s : ui.shown) {
    if (s.text == "Cancel Tagging?") {
      EXPECT_EQ(s.caption, "CANCEL");
      ++asked;
    }
  }
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(window->trackTableEvents());
}

}  // namespace
}  // namespace mainwindow
