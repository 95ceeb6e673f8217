// The main window driven as a user drives it: first run, opening files, the
// recently used list, adding, editing, saving, deleting and cloning records,
// the keyboard, and what the buttons allow in each state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "data/address_file.h"
#include "mainwindow/record_view.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/window_test.h"
#include "mainwindow/wiring.h"
#include "platform/fake_printers.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace mainwindow {
namespace {

using xbase::testing::TestDir;

// Closes the modal dialog that opens next, reporting its title.
void closeNextModal(QString* title) {
  QTimer::singleShot(0, [title] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      *title = w->windowTitle();
      w->close();
    } else {
      closeNextModal(title);
    }
  });
}

class MainWindowTest : public WindowTest {
 protected:
  // A started window; the Getting Started screen is switched off.
  void start(const QByteArray& moreSettings = QByteArray()) {
    startWindow(wireDialogs, moreSettings);
  }

  QPushButton* button(const char* name) { return window->findChild<QPushButton*>(name); }
  QLineEdit* edit(const char* name) { return window->findChild<QLineEdit*>(name); }
  QString status() { return window->findChild<QLabel*>("FilterStatus")->text(); }
  void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QTest::keyClick(target, Qt::Key(k), mods);
  }
  void addRecord(const QString& last, const QString& first = QString()) {
    QTest::mouseClick(button("AddButton"), Qt::LeftButton);
    edit("LNameEdit")->setText(last);
    edit("FNameEdit")->setText(first);
    ASSERT_TRUE(window->saveButtonClick());
  }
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

TEST_F(MainWindowTest, FirstRunCreatesTheFileAndShowsGettingStarted) {
  QString modal;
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
  EXPECT_TRUE(ui.shown.isEmpty());
  // Nothing to edit yet; adding is possible.
  EXPECT_TRUE(button("AddButton")->isEnabled());
  EXPECT_FALSE(button("EditButton")->isEnabled());
  EXPECT_FALSE(button("DeleteButton")->isEnabled());
  EXPECT_FALSE(button("SaveButton")->isVisible());
  EXPECT_EQ(button("LabelsButton")->statusTip(), "Not available yet");
  EXPECT_EQ(window->settings().readString("MRU", "Item1"), file);
}

TEST_F(MainWindowTest, AddingEditingAndTheKeys) {
  start();
  QTest::mouseClick(button("AddButton"), Qt::LeftButton);
  EXPECT_TRUE(button("SaveButton")->isVisible());
  EXPECT_FALSE(button("AddButton")->isVisible());
  EXPECT_FALSE(window->action("FileMenu")->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), edit("LNameEdit"));
  QTest::keyClicks(edit("LNameEdit"), "Jones");
  QTest::keyClick(edit("LNameEdit"), Qt::Key_Return);  // Enter moves on
  EXPECT_EQ(QApplication::focusWidget(), edit("FNameEdit"));
  QTest::keyClicks(edit("FNameEdit"), "Mary");
  edit("MiddleEdit")->setFocus();
  QTest::keyClicks(edit("MiddleEdit"), "q");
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
  QTest::keyClicks(edit("LNameEdit"), "E");  // typing overwrites: Adams -> Edams
  EXPECT_EQ(edit("LNameEdit")->text(), "Edams");
  ui.answers = {false};
  key(Qt::Key_PageDown);
  EXPECT_EQ(ui.shown.last().text, "Save changes?");
  EXPECT_EQ(window->tableQPW().state(), xbase::EditState::kEdit);
  ui.answers = {true};
  key(Qt::Key_Escape);
  EXPECT_EQ(ui.shown.last().text, "Cancel changes?");
  EXPECT_EQ(edit("LNameEdit")->text(), "Adams");

  // Page Down and Page Up walk in last-name order; Ctrl+Page Down is the last.
  window->recordFirstClick();
  EXPECT_EQ(edit("LNameEdit")->text(), "Adams");
  key(Qt::Key_PageDown);
  EXPECT_EQ(edit("LNameEdit")->text(), "Jones");
  key(Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(edit("LNameEdit")->text(), "Adams");
}

TEST_F(MainWindowTest, SaveRefusesWhatTheFileCannotHoldAndPadsTheMemo) {
  start();
  QTest::mouseClick(button("AddButton"), Qt::LeftButton);
  edit("LNameEdit")->setText(QString::fromUtf8("Łukasiewicz"));
  EXPECT_FALSE(window->saveButtonClick());
  EXPECT_EQ(ui.lastText(), QString::fromUtf8("The character \"Ł\" cannot be stored in this address "
                                             "file. Please change it before saving."));
  EXPECT_EQ(window->tableQPW().state(), xbase::EditState::kAppend);
  edit("LNameEdit")->setText("Lukasiewicz");
  window->recordView()->memo()->setPlainText("12345678");
  ASSERT_TRUE(window->saveButtonClick());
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
  window->deleteButtonClick();
  EXPECT_EQ(ui.shown.last().text, "Delete this record?");
  EXPECT_EQ(ui.shown.last().caption, "DELETE");
  EXPECT_EQ(edit("LNameEdit")->text(), "Baker");  // the new first record
  EXPECT_EQ(status(), "2 records (no filter)");
  data::RecordCursor& c = window->tableQPW();
  c.goTo(1);
  EXPECT_TRUE(c.deleted());
  EXPECT_TRUE(c.logical("ISDEL"));

  // A clone carries memo and date but not the tag.
  window->recordFirstClick();
  ASSERT_TRUE(c.edit());
  ASSERT_TRUE(c.setText("DATE", "19970315"));
  ASSERT_TRUE(c.setText("TAG", window->globalTagId()));
  ASSERT_TRUE(c.setMemo("MEMO", "met at the fair"));
  ASSERT_TRUE(c.post());
  ui.answers = {true};
  window->cloneClick();
  EXPECT_EQ(ui.lastText(), "Clone completed. Current record is an exact copy");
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
  for (const QString& f : files) ASSERT_TRUE(window->openQpwDbf(f));
  data::Settings s = window->settings();
  auto mru = [&] {
    QStringList out;
    for (int i = 1; i <= 4; ++i) out << s.readString("MRU", QString("Item%1").arg(i));
    return out;
  };
  EXPECT_EQ(mru(), (QStringList{files[4], files[3], files[2], files[1]}));
  ASSERT_TRUE(window->openQpwDbf(files[2]));
  EXPECT_EQ(mru(), (QStringList{files[2], files[4], files[3], files[1]}));

  ui.fileNames = {home + "x.txt"};
  window->openFileMenuClick();
  EXPECT_EQ(ui.lastText(), "Must be a DBF file");

  // An index that is missing: No closes the file, Yes rebuilds it.
  window->tableQPW().close();
  ASSERT_TRUE(QFile::remove(home + "DATA/F1.CDX"));
  ui.answers = {false};
  EXPECT_TRUE(window->openQpwDbf(files[0]));
  EXPECT_EQ(ui.shown.last().text,
            "The index file for " + files[0] + "\r\nis missing or invalid. Rebuild now?");
  EXPECT_FALSE(window->tableQPW().isOpen());
  window->setButtons();  // as the menu entries do after an open
  EXPECT_FALSE(button("AddButton")->isEnabled());
  QString modal;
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
  start("[Adding]\r\nDefaultCountry=USA\r\nCarryCity=1\r\nAutoDupCheck=1\r\n");
  NewRecordAnswers typed;  // what the "New Record" dialog gives back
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

  typed = {"jones", "MARY", QString()};
  ui.answers = {false};
  window->addButtonClick();
  EXPECT_EQ(ui.shown.last().kind, "noyes");  // No is the default answer
  EXPECT_EQ(ui.shown.last().caption, "Possible Duplicate");
  EXPECT_TRUE(ui.shown.last().text.startsWith("Possible duplicate: \r\n\r\nMary Jones\r\n"));
  EXPECT_EQ(window->tableQPW().state(), xbase::EditState::kBrowse);
  EXPECT_EQ(window->tableQPW().recordCount(), 1u);

  ui.answers = {true};
  window->addButtonClick();
  EXPECT_EQ(window->tableQPW().state(), xbase::EditState::kAppend);
  EXPECT_EQ(edit("LNameEdit")->text(), "jones");
  EXPECT_EQ(edit("CityEdit")->text(), "Chicago");
  EXPECT_EQ(edit("CountryEdit")->text(), "USA");
}

}  // namespace
}  // namespace mainwindow
