// Finding records in the main window as a user does it: the Search dialog,
// the Address Filter form typed into, Clear Filter, and saving and restoring
// a filter through the File menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "data/address_file.h"
#include "mainwindow/address_query_form.h"
#include "mainwindow/finding_wiring.h"
#include "mainwindow/record_view.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/window_test.h"
#include "platform/fake_printers.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"
#include "support/whats_this.h"

namespace mainwindow {
namespace {

using xbase::testing::TestDir;

// One row of the fixture file. A row with deleted set gets ISDEL true and is also deleted through
// the cursor, so filters that add "!ISDEL" never show it.
struct Person {
  const char* last;
  const char* first;
  const char* state;
  const char* zip;
  const char* codes;
  bool deleted = false;
};

// Five rows are live and one is deleted (Jones Zed), which gives the counts the tests expect. For
// example, typing "jones" matches Jones Mary and jones Al but not Zed, so the count is 2. The
// state IL matches Adams, Jones Mary and Smith, so the count is 3. Zip ">=60000" matches 60601,
// 60602, 60603 and 90001, so the count is 4.
const Person kPeople[] = {
    {"Adams", "Ann", "IL", "60601", "AB"}, {"Jones", "Mary", "IL", "60602", "C"},
    {"Jonas", "Bob", "WI", "53001", ""},   {"Smith", "Cy", "IL", "60603", "XC"},
    {"jones", "Al", "CA", "90001", ""},    {"Jones", "Zed", "IL", "60604", "C", true},
};

// Runs act on the next modal dialog once it is open.
void onNextModal(std::function<void(QDialog*)> act, int tries = 200) {
  // A zero-delay shot runs once the trigger has entered the dialog's modal loop. If no modal
  // dialog is up yet, it schedules itself again, up to tries more passes. After that it gives up
  // without calling act.
  QTimer::singleShot(0, [act, tries] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      act(d);
    } else if (tries > 0) {
      onNextModal(act, tries - 1);
    }
  });
}

template <typename T>
T* child(QDialog* d, const char* name) {
  // A missing child records a failure that names it, but the null pointer is still returned to the
  // caller.
  T* w = d->findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

void click(QDialog* d, const char* button) {
  QTest::mouseClick(child<QPushButton>(d, button), Qt::LeftButton);
}

// The constructor opens the window on the finding wiring and loads the fixture file. It then
// clears ui so that messages raised during setup do not appear in later infoTexts checks.
class FindingTest : public WindowTest {
 protected:
  FindingTest() {
    startWindow(wireFinding);
    EXPECT_TRUE(window->openQpwDbf(makeFile()));
    window->setButtons();
    ui.clear();
  }

  // The cursor is closed before returning so the window can open the file itself. Each row is
  // inserted and posted, and deleted rows are then removed with deleteRecord.
  QString makeFile() {
    const QString path = home + "DATA/PEOPLE.DBF";
    data::RecordCursor c;
    data::Apollo e(&c);
    QString tag;
    data::configureAddressCursor(c, &tag);
    data::AddressFiles files(ui);
    EXPECT_TRUE(files.createAddressFile(path, c, e, {}));
    EXPECT_TRUE(c.openPath(path));
    for (const Person& p : kPeople) {
      EXPECT_TRUE(c.insert());
      c.setText("LNAME", p.last);
      c.setText("FNAME", p.first);
      c.setText("STATE", p.state);
      c.setText("ZIP", p.zip);
      c.setText("CODES", p.codes);
      c.setLogical("ISDEL", p.deleted);
      EXPECT_TRUE(c.post());
      if (p.deleted) {
        EXPECT_TRUE(c.deleteRecord());
      }
    }
    c.close();
    return path;
  }

  QLineEdit* edit(const char* name) { return window->findChild<QLineEdit*>(name); }
  QPushButton* button(const char* name) { return window->findChild<QPushButton*>(name); }
  // Reads the FilterStatus label, which shows either "N filter matches" or "N records (no
  // filter)".
  QString status() { return window->findChild<QLabel*>("FilterStatus")->text(); }
  QString shownName() { return edit("LNameEdit")->text() + " " + edit("FNameEdit")->text(); }

  // The names the view holds, in the current order.
  QStringList namesInView() {
    // Walks the records the view holds, in the active order and filter. It then rewinds to the
    // first record, so every call also moves the current record.
    data::RecordCursor& c = window->tableQPW();
    QStringList names;
    for (c.first(); !c.eof(); c.next()) names << c.text("LNAME") + " " + c.text("FNAME");
    c.first();
    return names;
  }

  // Sets TAG to the window's global tag id on every record whose LNAME equals last exactly, with
  // case counted. It then rewinds to the first record.
  void tag(const QString& last) {
    data::RecordCursor& c = window->tableQPW();
    for (c.first(); !c.eof(); c.next()) {
      if (c.text("LNAME") != last) continue;
      ASSERT_TRUE(c.edit());
      c.setText("TAG", window->globalTagId());
      ASSERT_TRUE(c.post());
    }
    c.first();
  }

  // Opens the filter form, lets act fill it in and press its buttons.
  void filterForm(std::function<void(QDialog*)> act, const char* entry = "FilterButton") {
    // If act leaves the form open, reject ends its modal loop so that trigger can return. The ran
    // flag catches a form that never opened. The entry argument lets a menu action open the form
    // instead of the button.
    bool ran = false;
    onNextModal([&](QDialog* d) {
      ran = true;
      EXPECT_EQ(d->windowTitle(), "Address Filter");
      act(d);
      if (d->isVisible()) d->reject();
    });
    window->trigger(entry);
    EXPECT_TRUE(ran);
  }

  // The callback captures order and text by reference. It runs while trigger keeps the Search
  // dialog modal, before search returns.
  void search(const QString& order, const QString& text) {
    onNextModal([&](QDialog* d) {
      auto* combo = child<QComboBox>(d, "OrderCombo");
      combo->setCurrentIndex(combo->findText(order));
      QTest::keyClicks(child<QLineEdit>(d, "SearchEdit"), text);
      click(d, "OkButton");
    });
    window->trigger("SearchButton");
  }
};

TEST_F(FindingTest, SearchLandsOnTheFirstMatchOrStays) {
  ASSERT_EQ(shownName(), "Adams Ann");
  // The dialog as it opens, and its label following the chosen order.
  onNextModal([](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Search");
    auto* combo = child<QComboBox>(d, "OrderCombo");
    // The combo lists 14 orders, and Last Name is preselected.
    EXPECT_EQ(combo->count(), 14);
    EXPECT_EQ(combo->currentText(), "Last Name");
    EXPECT_EQ(child<QLabel>(d, "PromptLabel")->text(), "Search Last Name starting with...");
    EXPECT_EQ(d->focusWidget(), child<QLineEdit>(d, "SearchEdit"));
    combo->setCurrentIndex(combo->findText("E-mail"));
    EXPECT_EQ(child<QLabel>(d, "PromptLabel")->text(), "Search E-mail starting with...");
    click(d, "CancelButton");
  });
  window->trigger("mnuSearch");
  EXPECT_EQ(shownName(), "Adams Ann");

  // In last-name order "Jonas" sorts before "Jones", so the first name starting with "jon" is
  // Jonas Bob.
  search("Last Name", "jon");
  EXPECT_EQ(shownName(), "Jonas Bob");

  // "K" is not there; a soft seek would stand on Smith, but the record shown
  // before the search stays.
  window->recordFirstClick();
  // No last name starts with "k". The window first returns to Adams, and the view stays on Adams.
  search("Last Name", "k");
  EXPECT_EQ(shownName(), "Adams Ann");

  // Another order is ticked and kept.
  search("Zip", "530");
  // Zip 53001 belongs only to Jonas Bob. The chosen Zip order stays active afterwards and is
  // checked in the Sort menu.
  EXPECT_EQ(shownName(), "Jonas Bob");
  EXPECT_EQ(window->currentOrderTag(), "ZIP");
  EXPECT_EQ(window->findChild<QLabel*>("OrderStatus")->text(), "Sorted by Zip");
  EXPECT_TRUE(window->findChild<QAction*>("mnuSortZIP")->isChecked());
  EXPECT_FALSE(window->findChild<QAction*>("mnuSortLNAME")->isChecked());
  // After the search, neither exact matching nor soft seek is left switched on.
  EXPECT_FALSE(window->apollo1().exact());
  EXPECT_FALSE(window->tableQPW().settings().softSeek);
}

TEST_F(FindingTest, TypedLastNameFiltersAndCounts) {
  filterForm([&](QDialog* d) {
    auto* last = child<QLineEdit>(d, "qLName");
    QTest::keyClicks(last, "jones");
    click(d, "TestButton");
    // Test counts matches without closing the form. The live filter already has "!ISDEL" added,
    // but the stored expression below does not.
    EXPECT_EQ(child<QLabel>(d, "MatchLabel")->text(), "2 matches");
    EXPECT_EQ(window->apollo1().dbFilter(), "UPPER(LNAME)=\"JONES\".and. !ISDEL");
    click(d, "OkButton");
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_EQ(window->filter().expression, "UPPER(LNAME)=\"JONES\"");
  EXPECT_EQ(window->filter().values.texts[data::kFilterLast], "jones");
  // Jones Zed is deleted and stays hidden, so only the two live Jones records remain.
  EXPECT_EQ(namesInView(), (QStringList{"jones Al", "Jones Mary"}));
  EXPECT_EQ(status(), "2 filter matches");
  EXPECT_TRUE(button("ClearfilterButton")->isVisible());
  EXPECT_TRUE(window->action("mnuSaveFilter")->isEnabled());

  // A criterion that matches nothing is dropped and said so.
  filterForm([&](QDialog* d) {
    EXPECT_EQ(child<QLineEdit>(d, "qLName")->text(), "jones");
    // The "$" prefix looks for part of a value. No record's CODES contains Q, so with the Last
    // criterion this matches nothing and the whole filter is dropped.
    QTest::keyClicks(child<QLineEdit>(d, "qCodes"), "$Q");
    click(d, "TestButton");
    EXPECT_EQ(child<QLabel>(d, "MatchLabel")->text(), "No filter set");
    click(d, "OkButton");
  });
  EXPECT_EQ(window->filter().expression, "");
  EXPECT_EQ(status(), "5 records (no filter)");
  EXPECT_FALSE(button("ClearfilterButton")->isVisible());
}

// The window at its narrowest keeps its width when a filter is set and
// cleared: the Clear Filter button has its place from the start.
TEST_F(FindingTest, SettingAFilterDoesNotWidenTheWindow) {
  // The window starts at its narrowest width. processEvents lets the layout settle before the
  // width is read.
  window->resize(window->minimumSizeHint().width(), window->height());
  QApplication::processEvents();
  const int width = window->width();
  filterForm([&](QDialog* d) {
    QTest::keyClicks(child<QLineEdit>(d, "qLName"), "jones");
    click(d, "OkButton");
  });
  QApplication::processEvents();
  ASSERT_TRUE(button("ClearfilterButton")->isVisible());
  EXPECT_EQ(window->width(), width);
  EXPECT_LE(window->minimumSizeHint().width(), width);
  window->trigger("ClearfilterButton");
  QApplication::processEvents();
  EXPECT_FALSE(button("ClearfilterButton")->isVisible());
  EXPECT_EQ(window->width(), width);
}

TEST_F(FindingTest, TaggedAloneShowsExactlyTheTaggedRecords) {
  tag("Smith");
  tag("Adams");
  filterForm([&](QDialog* d) {
    auto* tagged = child<QCheckBox>(d, "qTagged");
    tagged->setFocus();
    // A Space keypress on the focused box ticks Tagged only, with no other criterion.
    QTest::keyClick(tagged, Qt::Key_Space);
    click(d, "OkButton");
  });
  // With only Tagged ticked, the expression is just a comparison of TAG with the global tag id.
  EXPECT_EQ(window->filter().expression, "(UPPER(TAG)=\"" + window->globalTagId() + "\")");
  EXPECT_EQ(namesInView(), (QStringList{"Adams Ann", "Smith Cy"}));
  EXPECT_EQ(status(), "2 filter matches");
  EXPECT_TRUE(window->recordView()->tagged()->isChecked());
}

TEST_F(FindingTest, ClearAndCancel) {
  filterForm([&](QDialog* d) {
    // A semicolon separates alternatives: IL or WI adds Jonas Bob to the three IL records, giving
    // 4.
    QTest::keyClicks(child<QLineEdit>(d, "qState"), "IL;WI");
    click(d, "OkButton");
  });
  ASSERT_EQ(status(), "4 filter matches");

  // Cancel puts the criteria back, even after a Test that found nothing.
  filterForm([&](QDialog* d) {
    QTest::keyClicks(child<QLineEdit>(d, "qLName"), "nobody");
    click(d, "TestButton");
    EXPECT_EQ(child<QLabel>(d, "MatchLabel")->text(), "No filter set");
    click(d, "CancelButton");
  });
  // Cancel brings back the criteria from before the form opened, not the "nobody" that was typed
  // and tested.
  EXPECT_EQ(window->filter().values.texts[data::kFilterState], "IL;WI");
  EXPECT_EQ(window->filter().values.texts[data::kFilterLast], "");
  EXPECT_EQ(status(), "4 filter matches");

  // Clear empties the boxes and shows every record; Ok keeps that.
  filterForm(
      [&](QDialog* d) {
        click(d, "ClearButton");
        EXPECT_EQ(child<QLineEdit>(d, "qState")->text(), "");
        EXPECT_EQ(child<QLabel>(d, "MatchLabel")->text(), "No filter set");
        click(d, "OkButton");
      },
      "mnuSetFilter");
  EXPECT_EQ(status(), "5 records (no filter)");

  // Clear Filter from the menu, with the buttons brought up to date.
  filterForm([&](QDialog* d) {
    QTest::keyClicks(child<QLineEdit>(d, "qZip"), ">=60000");
    click(d, "OkButton");
  });
  ASSERT_EQ(status(), "4 filter matches");
  // The view moves to the last record first, so the check below shows that clearing the filter
  // goes back to the first record, Adams.
  window->recordLastClick();
  window->trigger("mnuClearFilter");
  EXPECT_EQ(window->filter().values, data::FilterValues());
  EXPECT_EQ(status(), "5 records (no filter)");
  EXPECT_EQ(shownName(), "Adams Ann");
  EXPECT_FALSE(button("ClearfilterButton")->isVisible());
  EXPECT_FALSE(window->action("mnuSaveFilter")->isEnabled());
}

// A criterion with a character no address file can hold is refused by name;
// Ok leaves the form open with everything typed, for the user to change it.
TEST_F(FindingTest, CriterionTheFileCannotHoldKeepsTheFormOpen) {
  filterForm([&](QDialog* d) {
    QTest::keyClicks(child<QLineEdit>(d, "qState"), "IL");
    // setText puts the text in directly instead of typing it as keystrokes.
    child<QLineEdit>(d, "qCity")->setText(QString::fromUtf8("Łódź"));
    click(d, "OkButton");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(ui.infoTexts(),
              QStringList{QString::fromUtf8(
                  "The character \"Ł\" cannot be stored in this address file, so no record can "
                  "hold it. Please change the criterion \"Łódź\".")});
    EXPECT_EQ(child<QLineEdit>(d, "qState")->text(), "IL");
    EXPECT_EQ(child<QLineEdit>(d, "qCity")->text(), QString::fromUtf8("Łódź"));
    // Focus is placed on the criterion that was refused.
    EXPECT_EQ(d->focusWidget(), child<QLineEdit>(d, "qCity"));
    EXPECT_EQ(child<QLabel>(d, "MatchLabel")->text(), "No filter set");

    // Changed, the criteria are applied and the form closes.
    child<QLineEdit>(d, "qCity")->clear();
    click(d, "OkButton");
    EXPECT_FALSE(d->isVisible());
  });
  // With City emptied, only the state criterion remains, and the three live IL records match.
  EXPECT_EQ(window->filter().expression, "UPPER(STATE)=\"IL\"");
  EXPECT_EQ(status(), "3 filter matches");
}

TEST_F(FindingTest, FormCopiesTheRecordViewAndExplainsDates) {
  filterForm([&](QDialog* d) {
    QLineEdit* main = edit("LNameEdit");
    auto* last = child<QLineEdit>(d, "qLName");
    // Boxes sit in BoxArea at the same place as in the record view, moved down by 25 pixels.
    EXPECT_EQ(last->mapTo(d->findChild<QWidget*>("BoxArea"), QPoint()),
              main->mapTo(window->recordView(), QPoint()) + QPoint(0, 25));
    EXPECT_EQ(last->width(), main->width());
    EXPECT_EQ(child<QLabel>(d, "qLNameLabel")->text(), "&Last");
    EXPECT_EQ(child<QLabel>(d, "qCityLabel")->text(), "Cit&y");
    // A Main page box lies as far below the Last box as on the main window.
    EXPECT_EQ(child<QLineEdit>(d, "qStreet")->y() - last->y(),
              edit("StreetEdit")->mapTo(window->recordView(), QPoint()).y() -
                  main->mapTo(window->recordView(), QPoint()).y());
    EXPECT_EQ(child<QLabel>(d, "HintLabel")->text(),
              "Hint: to look for only part of a value, first type in a $ and then the value to "
              "look for. As an example, to find all records containing the code letter C in the "
              "Codes field, type in $C. Right click on any field or press HELP for more helpful "
              "tips");
    EXPECT_EQ(child<QLabel>(d, "MatchLabel")->text(), "");
    auto* date = child<QLineEdit>(d, "qDate");
    auto* note = child<QLabel>(d, "DateNote");
    EXPECT_EQ(date->toolTip(),
              "Note: enter dates in the form: YYYYMMDD\n(i.e. 19970428 for April 28, 1997)");
    // The date note is hidden until the date box has focus and hides again once focus leaves.
    EXPECT_FALSE(note->isVisible());
    // The dialog is activated so that mouse and keyboard focus changes take effect.
    QApplication::setActiveWindow(d);
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_EQ(d->focusWidget(), last);  // the form opens on Last
    QTest::mouseClick(date, Qt::LeftButton);
    EXPECT_EQ(d->focusWidget(), date) << date->geometry().x() << " " << date->geometry().width();
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), "(YYYYMMDD)");
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_FALSE(note->isVisible());
    testsupport::expectEveryControlDescribed(*d);
    click(d, "HelpButton");
    // Help is recorded with the form's context number.
    EXPECT_EQ(help.calls.last(), "context 1141");
  });
}

TEST_F(FindingTest, FilterWhileEditingOnlyBeeps) {
  QTest::mouseClick(button("EditButton"), Qt::LeftButton);
  ASSERT_EQ(window->tableQPW().state(), xbase::EditState::kEdit);
  QString opened;
  // Only 5 tries are allowed so the probe stops soon. The qWait below gives those tries time to
  // run, and opened stays empty if no form appears.
  onNextModal(
      [&](QDialog* d) {
        opened = d->windowTitle();
        d->reject();
      },
      5);
  filterButtonClick(*window);
  QTest::qWait(20);
  EXPECT_EQ(opened, "");
}

TEST_F(FindingTest, SaveAndRestoreThroughTheMenu) {
  filterForm([&](QDialog* d) {
    QTest::keyClicks(child<QLineEdit>(d, "qLName"), "jones");
    click(d, "OkButton");
  });
  // The file dialog is scripted to answer "jones", and the save adds the .FLT extension.
  ui.fileNames = {home + "jones"};
  window->trigger("mnuSaveFilter");
  ASSERT_TRUE(QFile::exists(home + "jones.FLT"));
  ui.fileNames = {home + "jones.txt"};
  // A name with a different extension is refused with a message, and no file is written.
  window->trigger("mnuSaveFilter");
  EXPECT_EQ(ui.infoTexts(), QStringList{"Must have a .FLT extension"});
  EXPECT_FALSE(QFile::exists(home + "jones.txt"));

  window->trigger("ClearfilterButton");
  ASSERT_EQ(status(), "5 records (no filter)");
  ui.fileNames = {home + "jones.FLT"};
  window->trigger("mnuRestoreFilter");
  EXPECT_EQ(window->filter().values.texts[data::kFilterLast], "jones");
  EXPECT_EQ(window->filter().expression, "UPPER(LNAME)=\"JONES\"");
  EXPECT_EQ(status(), "2 filter matches");
  EXPECT_TRUE(button("ClearfilterButton")->isVisible());
}

}  // namespace
}  // namespace mainwindow
