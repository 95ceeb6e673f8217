// The main window driven as a user drives it: first run, opening files, the
// recently used list, adding, editing, saving, deleting and cloning records,
// the keyboard, and what the buttons allow in each state.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTextBrowser>
#include <QUrl>
#include <functional>

#include "data/address_file.h"
#include "data/clock.h"
#include "mainwindow/getting_started.h"
#include "mainwindow/record_view.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/window_test.h"
#include "mainwindow/wiring.h"
#include "platform/fake_printers.h"
#include "platform/qt_help.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace mainwindow {
namespace {

using xbase::testing::TestDir;

// Closes the modal dialog that opens next, reporting its title.
void closeNextModal(QString* title) {
  // Posts to the event loop; if no modal dialog is active yet it re-posts itself, so it keeps
  // polling each turn until one appears, then records that dialog's title and closes it. It
  // handles just one dialog.
  QTimer::singleShot(0, [title] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      *title = w->windowTitle();
      w->close();
    } else {
      closeNextModal(title);
    }
  });
}

// Drives the main window built by WindowTest, whose window, ui, home, services and settings these
// helpers use.
class MainWindowTest : public WindowTest {
 protected:
  // A started window; the Getting Started screen is switched off.
  void start(const QByteArray& moreSettings = QByteArray()) {
    startWindow(wireDialogs, moreSettings);
  }

  // Widgets are looked up by object name; a name that is not found gives null.
  QPushButton* button(const char* name) { return window->findChild<QPushButton*>(name); }
  QLineEdit* edit(const char* name) { return window->findChild<QLineEdit*>(name); }
  QString status() { return window->findChild<QLabel*>("FilterStatus")->text(); }
  void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Keys go to the focused widget, or to the window when nothing has focus, so shortcuts take
    // the same path as typing.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QTest::keyClick(target, Qt::Key(k), mods);
  }
  // Goes through the Add button and the edits, then saves, so the record is added as a user would
  // add it.
  void addRecord(const QString& last, const QString& first = QString()) {
    QTest::mouseClick(button("AddButton"), Qt::LeftButton);
    edit("LNameEdit")->setText(last);
    edit("FNameEdit")->setText(first);
    ASSERT_TRUE(window->saveButtonClick());
  }
  // The bytes of the open file's table and memo, as they are on disk.
  QByteArray fileBytes() {
    QByteArray bytes;
    const QString dbf = window->tableQPW().path();
    // The memo file shares the table's name with the last three characters replaced: ".../F1.DBF"
    // gives ".../F1.FPT".
    for (const QString& path : {dbf, dbf.left(dbf.size() - 3) + "FPT"}) {
      QFile f(path);
      EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
      bytes += f.readAll();
    }
    return bytes;
  }
  // The date picker answers with stored (null: Cancel), counting its runs.
  int datePicks = 0;
  void pickDate(const QString& stored) {
    window->dateDialog = [this, stored](QString* date) {
      ++datePicks;
      if (stored.isNull()) return false;
      *date = stored;
      return true;
    };
  }
  QString dateShown() { return window->findChild<QLabel*>("DateLabel")->text(); }
  // Creates an empty address file under DATA with its own cursor and engine, independent of the
  // window's open file.
  QString newFile(const QString& name) {
    QString path = home + "DATA/" + name;
    data::RecordCursor c;
    data::Apollo e(&c);
    QString tag;
    data::configureAddressCursor(c, &tag);
    data::AddressFiles files(ui);
    EXPECT_TRUE(files.createAddressFile(path, c, e, {}));
    return path;
  }
};

// The help window belongs to the main window: F1, then Exit, and no window
// is left that keeps the program running (a visible window of its own, the
// kind whose closing ends the program), so the program ends.
TEST_F(MainWindowTest, ExitWithHelpOpenEndsTheProgram) {
  platform::QtHelp qtHelp(QP_SHARE_DIR "/help");
  services.help = &qtHelp;
  start();
  // Lists the windows whose closing would end the program: visible, without a parent, and closing
  // on quit.
  auto keepsRunning = [] {
    QStringList open;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !w->parentWidget() && w->testAttribute(Qt::WA_QuitOnClose))
        open << w->objectName();
    return open;
  };
  window->activateWindow();
  window->setFocus();
  QTest::keyClick(window.get(), Qt::Key_F1);
  ASSERT_NE(qtHelp.window(), nullptr);
  EXPECT_TRUE(qtHelp.window()->isVisible());
  // Parented to the main window, the help window is left out of keepsRunning, which is why only
  // TAddressMain appears.
  EXPECT_EQ(qtHelp.window()->parentWidget(), window.get());
  EXPECT_EQ(keepsRunning(), QStringList{"TAddressMain"});
  window->trigger("ExitMenu");
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(keepsRunning().isEmpty()) << keepsRunning().join(", ").toStdString();
  EXPECT_FALSE(qtHelp.window() && qtHelp.window()->isVisible());
  // Destroys the window before the fixture tears down.
  window.reset();
}

TEST_F(MainWindowTest, FirstRunCreatesTheFileAndShowsGettingStarted) {
  QString modal;
  // Set before makeWindow, because the Getting Started modal opens during start-up and the posted
  // check runs once that modal's own event loop turns.
  closeNextModal(&modal);
  makeWindow(wireDialogs);  // no settings file: a first run
  QTest::qWait(50);
  const QString file = home + "DATA/add0001.DBF";
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_TRUE(QFile::exists(home + "sysdata/LBLTPL.DBF"));
  EXPECT_TRUE(QFile::exists(home + "DATA/SAMPLE.DBF"));
  EXPECT_EQ(window->windowTitle(), "Quillpost - " + file);
  EXPECT_EQ(modal, "Getting Started");
  EXPECT_EQ(window->tableQPW().field("LNAME")->width, 30);
  EXPECT_EQ(status(), "No records");
  EXPECT_EQ(window->findChild<QLabel*>("OrderStatus")->text(), "Sorted by Last Name");
  // No message box was shown on a first run; only the Getting Started screen opened.
  EXPECT_TRUE(ui.shown.isEmpty());
  // Nothing to edit yet; adding is possible.
  EXPECT_TRUE(button("AddButton")->isEnabled());
  EXPECT_FALSE(button("EditButton")->isEnabled());
  EXPECT_FALSE(button("DeleteButton")->isEnabled());
  EXPECT_FALSE(button("SaveButton")->isVisible());
  EXPECT_EQ(button("LettersButton")->statusTip(), "Not available yet");
  EXPECT_EQ(window->settings().readString("MRU", "Item1"), file);
}

// A new user's quickest way in: the sample file's link on the Getting
// Started screen of the first run closes the screen and opens the sample.
TEST_F(MainWindowTest, GettingStartedOpensTheSampleFile) {
  QStringList links;
  std::function<void()> clickSample = [&] {
    auto* screen = qobject_cast<TGettingStarted*>(QApplication::activeModalWidget());
    // Not open yet: tries again on the next turn of the event loop.
    if (!screen) return QTimer::singleShot(0, clickSample);
    const QString html = screen->browser()->toHtml();
    links << (html.contains("href=\"SAMPLE\"") ? "SAMPLE" : "none");
    // Calls the screen's link handler directly instead of clicking, so the test does not depend on
    // the link's position.
    screen->linkClicked(QUrl("SAMPLE"));
  };
  QTimer::singleShot(0, clickSample);
  makeWindow(wireDialogs);  // no settings file: a first run
  QTest::qWait(50);
  EXPECT_EQ(links, QStringList{"SAMPLE"});
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(QFileInfo(window->tableQPW().path()).fileName().toUpper(), "SAMPLE.DBF");
  EXPECT_GT(window->tableQPW().recordCount(), 0);
  // The window is ready for the next step at once: Labels, the record
  // buttons and the menus follow the file, not the empty one it replaced.
  for (const char* name : {"LabelsButton", "RecordNext", "EditButton", "SearchButton"})
    EXPECT_TRUE(button(name)->isEnabled()) << name;
  EXPECT_TRUE(window->findChild<QAction*>("mnuPrintLabels")->isEnabled());
}

// Without a sample file the screen does not offer one.
TEST(GettingStartedSample, NoSampleNoLink) {
  TestDir dir;
  data::Settings settings(QString::fromStdString(dir.file("QUILLP.ini")));
  platform::RecordingHelp help;
  TGettingStarted without(settings, help);
  EXPECT_FALSE(without.browser()->toHtml().contains("Open the sample file"));
  // The fourth argument is a sample file's path; its presence alone adds the link, and nothing is
  // chosen until the link is used.
  TGettingStarted with(settings, help, nullptr, "/somewhere/SAMPLE.DBF");
  EXPECT_TRUE(with.browser()->toHtml().contains("Open the sample file"));
  EXPECT_FALSE(with.sampleChosen());
}

TEST_F(MainWindowTest, AddingEditingAndTheKeys) {
  start();
  QTest::mouseClick(button("AddButton"), Qt::LeftButton);
  EXPECT_TRUE(button("SaveButton")->isVisible());
  EXPECT_FALSE(button("AddButton")->isVisible());
  // While a record is being added the File menu is disabled.
  EXPECT_FALSE(window->action("FileMenu")->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), edit("LNameEdit"));
  QTest::keyClicks(edit("LNameEdit"), "Jones");
  QTest::keyClick(edit("LNameEdit"), Qt::Key_Return);  // Enter moves on
  EXPECT_EQ(QApplication::focusWidget(), edit("FNameEdit"));
  QTest::keyClicks(edit("FNameEdit"), "Mary");
  edit("MiddleEdit")->setFocus();
  QTest::keyClicks(edit("MiddleEdit"), "q");
  // The middle initial is stored in capitals as it is typed.
  EXPECT_EQ(edit("MiddleEdit")->text(), "Q");

  // Alt+Enter saves and offers another record.
  ui.answers = {true};
  key(Qt::Key_Return, Qt::AltModifier);
  EXPECT_EQ(ui.shown.last().text, "Add another record?");
  EXPECT_EQ(ui.shown.last().caption, "Add");
  EXPECT_EQ(window->tableQPW().recordCount(), 1u);
  EXPECT_EQ(window->tableQPW().state(), xbase::EditState::kAppend);
  QTest::keyClicks(edit("LNameEdit"), "Adams");
  key(Qt::Key_Return, Qt::ControlModifier);  // Ctrl+Enter saves
  EXPECT_EQ(window->tableQPW().state(), xbase::EditState::kBrowse);
  EXPECT_EQ(status(), "2 records (no filter)");

  // Page Down while editing asks to save; Esc asks to cancel.
  QTest::mouseClick(button("EditButton"), Qt::LeftButton);
  edit("LNameEdit")->setFocus();
  edit("LNameEdit")->setCursorPosition(0);
  // Typing in the edits overwrites rather than inserts.
  QTest::keyClicks(edit("LNameEdit"), "E");  // typing overwrites: Adams -> Edams
  EXPECT_EQ(edit("LNameEdit")->text(), "Edams");
  // No to "Save changes?" leaves the edit open and the cursor in place.
  ui.answers = {false};
  key(Qt::Key_PageDown);
  EXPECT_EQ(ui.shown.last().text, "Save changes?");
  EXPECT_EQ(window->tableQPW().state(), xbase::EditState::kEdit);
  // Yes to "Cancel changes?" restores the saved text.
  ui.answers = {true};
  key(Qt::Key_Escape);
  EXPECT_EQ(ui.shown.last().text, "Cancel changes?");
  EXPECT_EQ(edit("LNameEdit")->text(), "Adams");

  // Page Down and Page Up walk in last-name order; Ctrl+Page Down is the last.
  window->recordFirstClick();
  EXPECT_EQ(edit("LNameEdit")->text(), "Adams");
  key(Qt::Key_PageDown);
  EXPECT_EQ(edit("LNameEdit")->text(), "Jones");
  // Ctrl+Page Up goes back to the first record in last-name order.
  key(Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(edit("LNameEdit")->text(), "Adams");
}

TEST_F(MainWindowTest, SaveRefusesWhatTheFileCannotHoldAndPadsTheMemo) {
  start();
  QTest::mouseClick(button("AddButton"), Qt::LeftButton);
  edit("LNameEdit")->setText(QString::fromUtf8("Łukasiewicz"));
  // A character the file cannot hold refuses the save and keeps the record in append, so the user
  // can correct it.
  EXPECT_FALSE(window->saveButtonClick());
  EXPECT_EQ(ui.lastText(), QString::fromUtf8("The character \"Ł\" cannot be stored in this address "
                                             "file. Please change it before saving."));
  EXPECT_EQ(window->tableQPW().state(), xbase::EditState::kAppend);
  edit("LNameEdit")->setText("Lukasiewicz");
  window->recordView()->memo()->setPlainText("12345678");
  ASSERT_TRUE(window->saveButtonClick());
  // Eight characters are stored with one trailing space added.
  EXPECT_EQ(window->tableQPW().memo("MEMO"), "12345678 ");
  // Line breaks count as the two characters they are stored as.
  EXPECT_EQ(RecordView::memoForStorage("ab\ncd"), "ab\r\ncd");
  EXPECT_EQ(RecordView::memoForStorage("a\nb"), "a\r\nb ");
}

TEST_F(MainWindowTest, DeleteAndClone) {
  start();
  addRecord("Adams", "Ann");
  addRecord("Baker", "Bob");
  addRecord("Clark", "Cy");
  window->recordFirstClick();
  ui.answers = {true};
  // Deletes the first record, Adams; the view moves to the next record in order.
  window->deleteButtonClick();
  EXPECT_EQ(ui.shown.last().text, "Delete this record?");
  EXPECT_EQ(ui.shown.last().caption, "DELETE");
  EXPECT_EQ(edit("LNameEdit")->text(), "Baker");  // the new first record
  EXPECT_EQ(status(), "2 records (no filter)");
  data::RecordCursor& c = window->tableQPW();
  c.goTo(1);
  // The deleted record stays in the file as record 1, flagged both as deleted and in ISDEL.
  EXPECT_TRUE(c.deleted());
  EXPECT_TRUE(c.logical("ISDEL"));

  // A clone carries memo and date but not the tag.
  window->recordFirstClick();
  ASSERT_TRUE(c.edit());
  ASSERT_TRUE(c.setText("DATE", "19970315"));
  // The tag is set first, so the empty TAG on the clone shows that the tag is not copied.
  ASSERT_TRUE(c.setText("TAG", window->globalTagId()));
  ASSERT_TRUE(c.setMemo("MEMO", "met at the fair"));
  ASSERT_TRUE(c.post());
  ui.answers = {true};
  window->cloneClick();
  EXPECT_EQ(ui.lastText(), "Clone completed. Current record is an exact copy");
  EXPECT_FALSE(ui.shown.last().busy);  // the hourglass is gone before the message
  // The clone is appended as record 4, after the three added records, and becomes the current
  // record.
  EXPECT_EQ(c.recNo(), 4u);
  EXPECT_EQ(c.text("LNAME"), "Baker");
  EXPECT_EQ(c.text("DATE"), "19970315");
  EXPECT_EQ(c.memo("MEMO"), "met at the fair");
  EXPECT_EQ(c.text("TAG"), "");
  EXPECT_FALSE(c.logical("Tagged"));
}

TEST_F(MainWindowTest, RecentlyUsedFilesAndOpenRefusals) {
  QDir().mkpath(home + "DATA");
  QStringList files;
  for (int i = 1; i <= 5; ++i) files << newFile(QString("F%1.DBF").arg(i));
  start();
  // Opening F1 to F5 in turn leaves the most recent first.
  for (const QString& f : files) ASSERT_TRUE(window->openQpwDbf(f));
  data::Settings s = window->settings();
  auto mru = [&] {
    QStringList out;
    for (int i = 1; i <= 4; ++i) out << s.readString("MRU", QString("Item%1").arg(i));
    return out;
  };
  // The list holds four names: F5, F4, F3, F2; F1 drops off the end.
  EXPECT_EQ(mru(), (QStringList{files[4], files[3], files[2], files[1]}));
  ASSERT_TRUE(window->openQpwDbf(files[2]));
  // Reopening F3 moves it to the front and shifts the others down, with no duplicate entry.
  EXPECT_EQ(mru(), (QStringList{files[2], files[4], files[3], files[1]}));

  // The scripted open dialog returns a file whose name does not end in DBF.
  ui.fileNames = {home + "x.txt"};
  window->openFileMenuClick();
  EXPECT_EQ(ui.lastText(), "Must be a DBF file");

  // An index that is missing: No closes the file, Yes rebuilds it.
  window->tableQPW().close();
  // Removing the index makes the next open of F1 ask about rebuilding.
  ASSERT_TRUE(QFile::remove(home + "DATA/F1.CDX"));
  ui.answers = {false};
  EXPECT_TRUE(window->openQpwDbf(files[0]));
  EXPECT_EQ(ui.shown.last().text,
            "The index file for " + files[0] + "\r\nis missing or invalid. Rebuild now?");
  EXPECT_FALSE(window->tableQPW().isOpen());
  window->setButtons();  // as the menu entries do after an open
  EXPECT_FALSE(button("AddButton")->isEnabled());
  QString modal;
  // Clicks the rebuild dialog's Reindex button once that dialog is up, so the second open can go
  // on with a valid index.
  QTimer::singleShot(0, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      modal = w->windowTitle();
      if (auto* b = w->findChild<QPushButton*>("ReindexButton")) b->click();
    }
  });
  ui.answers = {true};
  EXPECT_TRUE(window->openQpwDbf(files[0]));
  EXPECT_TRUE(window->tableQPW().isOpen());
  EXPECT_TRUE(window->indexValid());
  EXPECT_TRUE(modal.startsWith("Rebuild indexes for")) << modal.toStdString();
}

TEST_F(MainWindowTest, AddCarriesTheCountryAndWarnsOfDuplicates) {
  // Extra settings: a default country, carrying the city, and the automatic duplicate check.
  start("[Adding]\r\nDefaultCountry=USA\r\nCarryCity=1\r\nAutoDupCheck=1\r\n");
  NewRecordAnswers typed;  // what the "New Record" dialog gives back
  // Stands in for the "New Record" dialog: it copies whatever typed holds at the time of each
  // call.
  window->newRecordDialog = [&typed](const Preferences& prefs, NewRecordAnswers* a) {
    EXPECT_TRUE(prefs.autoDupCheck);
    *a = typed;
    return true;
  };
  QTest::mouseClick(button("AddButton"), Qt::LeftButton);
  EXPECT_EQ(edit("CountryEdit")->text(), "USA");
  edit("LNameEdit")->setText("Jones");
  edit("FNameEdit")->setText("Mary");
  ASSERT_TRUE(window->saveButtonClick());
  EXPECT_EQ(window->tableQPW().text("COUNTRY"), "USA");
  ASSERT_TRUE(window->tableQPW().edit());
  ASSERT_TRUE(window->tableQPW().setText("CITY", "Chicago"));
  ASSERT_TRUE(window->tableQPW().post());

  // Case differs from the stored "Mary Jones", yet the check below still flags it, so the
  // comparison ignores case.
  typed = {"jones", "MARY", QString()};
  // No to the duplicate warning adds nothing and leaves the window browsing.
  ui.answers = {false};
  window->addButtonClick();
  EXPECT_EQ(ui.shown.last().kind, "noyes");  // No is the default answer
  EXPECT_EQ(ui.shown.last().caption, "Possible Duplicate");
  EXPECT_TRUE(ui.shown.last().text.startsWith("Possible duplicate: \r\n\r\nMary Jones\r\n"));
  EXPECT_EQ(window->tableQPW().state(), xbase::EditState::kBrowse);
  EXPECT_EQ(window->tableQPW().recordCount(), 1u);

  // Yes goes on with the add: the typed last name is kept, and the city and country are carried
  // from the record before.
  ui.answers = {true};
  window->addButtonClick();
  EXPECT_EQ(window->tableQPW().state(), xbase::EditState::kAppend);
  EXPECT_EQ(edit("LNameEdit")->text(), "jones");
  EXPECT_EQ(edit("CityEdit")->text(), "Chicago");
  EXPECT_EQ(edit("CountryEdit")->text(), "USA");
}

TEST_F(MainWindowTest, TheDatePickerKeepsWhatWasTyped) {
  // Dates are stored as yyyyMMdd and shown in this format; it is reset at the end of the test.
  data::Clock::setShortDateFormatForTests("yyyy-MM-dd");
  start();
  // The first record of an empty file: the picker works while it is added.
  QTest::mouseClick(button("AddButton"), Qt::LeftButton);
  QTest::keyClicks(edit("LNameEdit"), "Adams");
  pickDate("19990101");
  window->dateLabelClick();
  EXPECT_EQ(datePicks, 1);
  EXPECT_EQ(edit("LNameEdit")->text(), "Adams");
  EXPECT_EQ(dateShown(), "1999-01-01");
  ASSERT_TRUE(window->saveButtonClick());
  data::RecordCursor& c = window->tableQPW();
  EXPECT_EQ(c.text("LNAME"), "Adams");
  EXPECT_EQ(c.text("DATE"), "19990101");

  // Mid-edit: the typed city stays, Cancel of the picker changes nothing,
  // "No Date" empties the date.
  QTest::mouseClick(button("EditButton"), Qt::LeftButton);
  edit("CityEdit")->setFocus();
  QTest::keyClicks(edit("CityEdit"), "Boston");
  // Null string: the picker is cancelled and the date stays as it was.
  pickDate(QString());
  window->dateLabelClick();
  EXPECT_EQ(dateShown(), "1999-01-01");
  // Empty string: the date is cleared, and the city typed before it stays.
  pickDate("");
  window->dateLabelClick();
  EXPECT_EQ(edit("CityEdit")->text(), "Boston");
  EXPECT_EQ(dateShown(), "");
  ASSERT_TRUE(window->saveButtonClick());
  EXPECT_EQ(c.text("CITY"), "Boston");
  EXPECT_EQ(c.text("DATE"), "");

  // Outside an edit the picker starts one.
  pickDate("20240229");
  window->dateLabelClick();
  EXPECT_EQ(c.state(), xbase::EditState::kEdit);
  EXPECT_TRUE(button("SaveButton")->isVisible());
  EXPECT_EQ(dateShown(), "2024-02-29");
  EXPECT_EQ(edit("CityEdit")->text(), "Boston");
  data::Clock::setShortDateFormatForTests(QString());
}

TEST_F(MainWindowTest, AddLeavesARecordWithAMemoUntouched) {
  start();
  QTest::mouseClick(button("AddButton"), Qt::LeftButton);
  edit("LNameEdit")->setText("Adams");
  window->recordView()->memo()->setPlainText("met at the fair");
  ASSERT_TRUE(window->saveButtonClick());
  ASSERT_EQ(window->recordView()->memo()->toPlainText(), "met at the fair");
  const QByteArray before = fileBytes();
  const QString dbf = window->tableQPW().path();
  const QDateTime written = QFileInfo(dbf).lastModified();
  // Counts every attempt to put the open record into edit; the hook returns true, so it never
  // refuses one.
  int edits = 0;  // the record Add started on must never go into edit
  window->tableQPW().beforeEdit = [&edits] { return ++edits > 0; };
  // The wait lets any write made by Add show up as a later modification time.
  QTest::qWait(20);  // a write now would show in the file's time

  QTest::mouseClick(button("AddButton"), Qt::LeftButton);
  EXPECT_EQ(window->tableQPW().state(), xbase::EditState::kAppend);
  EXPECT_EQ(window->recordView()->memo()->toPlainText(), "");
  EXPECT_EQ(edits, 0);
  // Starting the add neither writes to the file nor edits the record that was current.
  EXPECT_EQ(fileBytes(), before);
  EXPECT_EQ(QFileInfo(dbf).lastModified(), written);
  QTest::mouseClick(button("CancelButton"), Qt::LeftButton);
  EXPECT_EQ(fileBytes(), before);
  EXPECT_EQ(QFileInfo(dbf).lastModified(), written);
  // Cancel leaves the earlier record's memo as it was stored.
  EXPECT_EQ(window->tableQPW().memo("MEMO"), "met at the fair");

  // The user's typing in the memo still starts an edit.
  QWidget* memo = window->recordView()->memo();
  memo->setFocus();
  QTest::keyClicks(memo, "x");
  // The guarded path is only the clearing of the memo by Add; the user's own typing still starts
  // an edit.
  EXPECT_EQ(window->tableQPW().state(), xbase::EditState::kEdit);
  EXPECT_TRUE(button("SaveButton")->isVisible());
}

TEST_F(MainWindowTest, FailedCommandsSayWhyAndChangeNothing) {
  start();
  addRecord("Adams", "Ann");
  addRecord("Baker", "Bob");
  window->recordLastClick();
  data::RecordCursor& c = window->tableQPW();
  const QByteArray before = fileBytes();
  struct Case {
    const char* what;
    std::function<void()> refuse;
    std::function<void()> run;
    QString message;
  };
  // Each case installs a cursor hook that refuses, then runs one command. Clone and Delete both
  // fail at posting, Add fails at inserting.
  const Case cases[] = {
      {"Add", [&] { c.beforeInsert = [] { return false; }; }, [&] { window->addButtonClick(); },
       "The record could not be added: insert refused"},
      {"Clone", [&] { c.beforePost = [] { return false; }; }, [&] { window->cloneClick(); },
       "The record could not be cloned: post refused"},
      {"Delete", [&] { c.beforePost = [] { return false; }; }, [&] { window->deleteButtonClick(); },
       "The record could not be deleted: post refused"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.refuse();
    ui.clear();
    // Yes to any confirmation, so each command gets as far as the refused step.
    ui.answers = {true};
    k.run();
    // One message naming the refused step, and afterwards the window, the record and the file
    // bytes are all as before.
    EXPECT_EQ(ui.infoTexts(), QStringList{k.message});
    EXPECT_EQ(c.state(), xbase::EditState::kBrowse);
    EXPECT_EQ(c.recNo(), 2u);
    EXPECT_EQ(edit("LNameEdit")->text(), "Baker");
    EXPECT_TRUE(button("AddButton")->isVisible());
    EXPECT_FALSE(button("SaveButton")->isVisible());
    EXPECT_TRUE(button("DeleteButton")->isEnabled());
    EXPECT_EQ(status(), "2 records (no filter)");
    EXPECT_EQ(fileBytes(), before);
    // The hooks are cleared so the next case starts with only its own refusal.
    c.beforeInsert = nullptr;
    c.beforePost = nullptr;
  }
}

// The access key of a caption ("E&xit" gives X; "&&" is a plain "&"), or 0.
QChar accessKey(const QString& caption) {
  // Stops one before the end, so a trailing "&" has no key; "&&" skips both characters, so "R&&D"
  // gives no key at all.
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return caption[i + 1].toUpper();
    ++i;
  }
  return QChar();
}

TEST_F(MainWindowTest, EveryAccessKeyIsUniqueInEveryState) {
  start();
  addRecord("Adams", "Ann");
  window->filter().values.texts[data::kFilterLast] = "Adams";
  auto* tabs = window->findChild<QTabBar*>("TabSet");
  // Every caption a user's Alt key reaches now: menu bar entries (a
  // disabled one still takes its key), and visible buttons, check boxes,
  // tabs and labels of editors.
  auto keysInUse = [&] {
    QMap<QChar, QStringList> owners;
    auto note = [&](const QString& caption) {
      if (QChar k = accessKey(caption); !k.isNull()) owners[k] << caption;
    };
    for (QAction* a : window->menuBar()->actions())
      if (a->isVisible()) note(a->text());
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
      if (b->isVisible()) note(b->text());
    for (QLabel* l : window->findChildren<QLabel*>())
      if (l->isVisible() && l->buddy()) note(l->text());
    for (int i = 0; i < tabs->count(); ++i) note(tabs->tabText(i));
    return owners;
  };
  struct State {
    const char* what;
    std::function<void()> enter;
  };
  // The states are entered one after another and build on each other: "adding" first cancels the
  // edit left by "editing".
  const State states[] = {
      {"browsing", [&] {}},
      {"a memo match found",
       [&] {
         window->setMemoSearchFound(true);
         window->setButtons();
       }},
      {"filtered",
       [&] {
         window->filter().applyFilter(window->apollo1(), ui, window->globalTagId());
         window->setButtons();
       }},
      {"editing", [&] { window->editButtonClick(); }},
      {"adding",
       [&] {
         window->cancelButtonClick();
         window->addButtonClick();
       }},
  };
  int checked = 0;
  for (const State& st : states) {
    st.enter();
    for (int page : {0, 1}) {
      tabs->setCurrentIndex(page);
      // Lets the page change take effect before visibility is checked.
      QTest::qWait(1);
      SCOPED_TRACE(testing::Message() << st.what << ", page " << page);
      const auto owners = keysInUse();
      // X, for Exit, must be reachable except while a record is being edited or added.
      EXPECT_TRUE(owners.contains('X') || st.what == std::string("editing") ||
                  st.what == std::string("adding"));
      for (auto it = owners.begin(); it != owners.end(); ++it) {
        EXPECT_EQ(it.value().size(), 1) << it.value().join(", ").toStdString();
        ++checked;
      }
    }
  }
  // Five states times two pages is ten passes, so the total shows that each pass checked several
  // keys rather than finding the captions missing.
  EXPECT_GT(checked, 60);
}

TEST_F(MainWindowTest, MenuEntriesFollowTheirButtons) {
  start();
  const std::pair<const char*, const char*> pairs[] = {
      {"mnuBrowse", "BrowseButton"}, {"mnuSearch", "SearchButton"},
      {"mnuAdd", "AddButton"},       {"mnuEdit", "EditButton"},
      {"mnuDelete", "DeleteButton"}, {"mnuSetFilter", "FilterButton"},
  };
  auto same = [&](const char* state) {
    for (auto [menu, bar] : pairs)
      EXPECT_EQ(window->action(menu)->isEnabled(), button(bar)->isEnabled())
          << state << ": " << menu;
  };
  same("empty file");
  addRecord("Adams", "Ann");
  same("browsing");
  window->filter().values.texts[data::kFilterLast] = "Adams";
  window->filter().applyFilter(window->apollo1(), ui, window->globalTagId());
  window->editButtonClick();
  // Filtered but not ready: the filter can still be changed.
  EXPECT_TRUE(button("FilterButton")->isEnabled());
  same("filtered and editing");
}

TEST_F(MainWindowTest, TheSampleFileCanBeBrowsedSearchedAndFiltered) {
  QDir().mkpath(home + "DATA");
  for (const char* ext : {"DBF", "CDX", "FPT"})
    ASSERT_TRUE(
        QFile::copy(QString(QP_SHARE_DIR "/sample/SAMPLE.") + ext, home + "DATA/SAMPLE." + ext));
  // The first recently used entry points at the copied sample, so start opens it.
  start("[MRU]\r\nItem1=" + (home + "DATA/SAMPLE.DBF").toUtf8() + "\r\n");
  EXPECT_EQ(status(), "200 records (no filter)");
  for (const char* name : {"BrowseButton", "SearchButton", "FilterButton", "AddButton",
                           "EditButton", "DeleteButton", "RecordNext"})
    EXPECT_TRUE(button(name)->isEnabled()) << name;
}

TEST_F(MainWindowTest, HintsLeaveTheSortOrderShown) {
  start();
  auto* order = window->findChild<QLabel*>("OrderStatus");
  // Status tips go to the status bar's message area; the permanent order and filter labels must
  // stay visible next to it.
  QStatusTipEvent hint("Click here or press CTRL+L to print/design labels");
  QApplication::sendEvent(window.get(), &hint);
  EXPECT_EQ(window->statusBar()->currentMessage(), hint.tip());
  EXPECT_TRUE(order->isVisible());
  EXPECT_EQ(order->text(), "Sorted by Last Name");
  EXPECT_TRUE(window->findChild<QLabel*>("FilterStatus")->isVisible());
}

TEST_F(MainWindowTest, RecentFilesKeepTheirAmpersandAndTheWindowItsSize) {
  QDir().mkpath(home + "DATA");
  // "&" in a file name would otherwise be taken as an access key in the menu caption.
  const QString rnd = newFile("R&D.DBF");
  const QString gone = newFile("GONE.DBF");
  start();
  ASSERT_TRUE(window->openQpwDbf(gone));
  ASSERT_TRUE(window->openQpwDbf(rnd));
  QStringList captions;
  QAction* goneItem = nullptr;
  for (QAction* a : window->findChild<QMenu*>("FileMenu")->actions()) {
    if (a->objectName() != "MRUItem") continue;
    captions << a->text();
    if (a->text() == gone) goneItem = a;
  }
  // The caption doubles the "&", so the menu shows the name as written.
  EXPECT_EQ(captions.first(), QString(rnd).replace("&", "&&"));  // shown as "R&D.DBF"
  ASSERT_NE(goneItem, nullptr);

  // Neither the first Add nor falling back from a file that no longer opens
  // changes the window's size.
  const QSize size = window->size();
  QTest::mouseClick(button("AddButton"), Qt::LeftButton);
  QTest::qWait(20);
  EXPECT_EQ(window->size(), size);
  QTest::mouseClick(button("CancelButton"), Qt::LeftButton);
  // Removes the file listed second, so its recently used entry no longer opens.
  for (const char* ext : {"DBF", "CDX", "FPT"}) QFile::remove(home + "DATA/GONE." + ext);
  goneItem->trigger();
  QTest::qWait(20);
  // The failed open falls back to the file that was open before, and the window keeps its size.
  EXPECT_EQ(window->currentPath(), rnd);
  EXPECT_EQ(window->size(), size);
}

}  // namespace
}  // namespace mainwindow
