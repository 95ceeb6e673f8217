// "Check and Repair Duplicates" driven as a user drives it: choosing the
// kind of check, Help, running each kind, Cancel during a run, and in the
// grid editing, saving, undoing, deleting, tagging and tagging all; the
// temporary index gone when the window closes.
#include "utilities/dup_check_dialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

#include "data/record_tags.h"
#include "platform/recording_help.h"
#include "recordviews/editable_record_table_model.h"
#include "support/whats_this.h"
#include "utilities/dup_fixture.h"

namespace utilities {
namespace {

// Fixture for the dialog tests: it builds on DupFileTest, which supplies fill, indexPath, cursor,
// engine, tagId and ui. Every helper reaches the window's controls by object name, so renaming a
// widget breaks these tests.
class DupCheckDialogTest : public DupFileTest {
 protected:
  // The window is returned in a unique_ptr so a test can call reset() to destroy it at a chosen
  // moment. Several tests then check that the temporary index file is gone.
  std::unique_ptr<TDupCheck> open() {
    auto d = std::make_unique<TDupCheck>(engine, tagId, indexPath(), ui, &help);
    show(*d);
    return d;
  }
  static QString count(TDupCheck& d) { return d.findChild<QLabel*>("CountLabel")->text(); }
  // findChild returns null for an unknown name, so the named widget must exist. isVisible is false
  // while any ancestor is hidden, so a button inside a hidden panel counts as not shown.
  static bool shown(TDupCheck& d, const char* name) {
    return d.findChild<QWidget*>(name)->isVisible();
  }
  // The texts of one column of the grid, top to bottom.
  static QStringList gridColumn(TDupCheck& d, const QString& field) {
    QStringList values;
    auto* m = d.model();
    for (int c = 0; c < m->columnCount(); ++c) {
      if (m->fieldAt(c)->name != field) continue;
      for (int r = 0; r < m->rowCount(); ++r) values << m->index(r, c).data().toString();
    }
    return values;
  }
  // Gives the first column whose field has this name, or -1 when there is none. With -1,
  // model()->index yields an invalid index.
  static int columnOf(TDupCheck& d, const QString& field) {
    for (int c = 0; c < d.model()->columnCount(); ++c)
      if (d.model()->fieldAt(c)->name == field) return c;
    return -1;
  }
  // Clicks the centre of the row's LNAME cell in the viewport, so selection goes through the
  // view's own mouse handling as it does for a user. The row must be on screen for the click to
  // land.
  static void selectRow(TDupCheck& d, int row) {
    const QRect cell = d.grid()->visualRect(d.model()->index(row, columnOf(d, "LNAME")));
    QTest::mouseClick(d.grid()->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // Types text into a cell of the grid and commits it with Enter.
  static void typeInto(TDupCheck& d, int row, const QString& field, const QString& text) {
    const QModelIndex cell = d.model()->index(row, columnOf(d, field));
    // The cell is made current before edit() so that the dialog's current-row handling follows the
    // cell being edited.
    d.grid()->setCurrentIndex(cell);
    d.grid()->edit(cell);
    // Editors closed before wait for deletion; the open one is shown.
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : d.grid()->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) editor = e;
    // A failed ASSERT inside this void helper ends only the helper. The calling test goes on with
    // the failure recorded.
    ASSERT_NE(editor, nullptr);
    // The text is selected first so that typing replaces the cell's old value instead of adding to
    // it.
    editor->selectAll();
    // Qt's test keyboard has ASCII keys only; other letters are pasted.
    bool ascii = true;
    // Empty text counts as ASCII and only presses Return.
    for (QChar ch : text) ascii = ascii && ch.unicode() < 128;
    if (ascii)
      QTest::keyClicks(editor, text);
    else
      editor->insert(text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the grid commits the value queued
  }
  // A double-click as a mouse gives it: the first click, then the second.
  static void doubleClick(TDupCheck& d, QPoint at) {
    QTest::mouseClick(d.grid()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(d.grid()->viewport(), Qt::LeftButton, {}, at);
  }
  // Visits record numbers 1 to recordCount with goTo rather than walking the view, so every record
  // is checked. Names come back in record order, and the cursor is left on the last record.
  QStringList tagged() {
    QStringList names;
    for (uint32_t r = 1; r <= cursor.recordCount(); ++r) {
      cursor.goTo(r);
      if (data::isTagged(cursor, tagId)) names << cursor.text("FNAME");
    }
    return names;
  }
  // Reads the stored bytes straight from the table, without going through the grid or the cursor's
  // buffer. This shows whether an edit has reached the file yet. The field's slice is decoded as
  // Latin-1 and its padding trimmed, so a logical field reads as "T" or "F".
  QString onDisk(uint32_t recno, const char* field) {
    std::string bytes;
    EXPECT_TRUE(cursor.table()->readRecord(recno, &bytes));
    const xbase::FieldDef& f = cursor.table()->fields()[cursor.table()->fieldIndex(field)];
    return QString::fromLatin1(bytes.substr(f.offset, f.length)).trimmed();
  }

  // Records each help request as text, for example "context 1180" for the Help button.
  platform::RecordingHelp help;
};

TEST_F(DupCheckDialogTest, OpensOnLastAndFirstWithTheStreetLengthOnlyForStreetsAndHelp) {
  fill({{"Jones", "Ann"}});
  auto d = open();
  EXPECT_EQ(d->windowTitle(), "Check and Repair Duplicates");
  EXPECT_TRUE(d->findChild<QRadioButton*>("rLastFirst")->isChecked());
  EXPECT_EQ(d->findChild<QRadioButton*>("rLastFirst")->text(), "&Last + First");
  EXPECT_EQ(d->findChild<QRadioButton*>("rLastInitial")->text(), "Last + &First Initial");
  EXPECT_EQ(d->findChild<QRadioButton*>("rStreet")->text(), "&Street Address");
  EXPECT_EQ(d->findChild<QPushButton*>("CheckitButton")->text(), "&Perform Duplicate Check Now");
  EXPECT_FALSE(shown(*d, "StreetCharsPanel"));
  EXPECT_FALSE(shown(*d, "CancelButton"));
  EXPECT_FALSE(shown(*d, "GridPanel"));
  // The street-length panel must appear when rStreet is chosen and hide again for another kind, as
  // the next clicks show. So it follows the chosen radio button both ways.
  click(*d, "rStreet");
  EXPECT_TRUE(shown(*d, "StreetCharsPanel"));
  auto* spin = d->findChild<QSpinBox*>("StreetChars");
  EXPECT_EQ(spin->value(), 30);
  EXPECT_EQ(spin->minimum(), 1);
  EXPECT_EQ(spin->maximum(), 30);
  click(*d, "rSoundsAlike");
  EXPECT_FALSE(shown(*d, "StreetCharsPanel"));

  click(*d, "HelpButton");
  EXPECT_EQ(help.calls, QStringList{"context 1180"});
  expectEveryControlDescribed(*d, Described::NamedWidgets);
  // Ok accepts the dialog; it does not reject it.
  click(*d, "ReturnButton");
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_FALSE(d->isVisible());
}

TEST_F(DupCheckDialogTest, EachKindOfCheckListsItsCandidatesInTheGrid) {
  struct Case {
    const char* radio;
    int streetChars;
    QString found;
    QStringList firstNames;  // of the grid's rows
  };
  const Case cases[] = {
      {"rLastFirst", 30, "Found 1 possible duplicates", {"Ann", "ANN"}},
      {"rLastInitial", 30, "Found 2 possible duplicates", {"Andrew", "Ann", "ANN"}},
      {"rStreet", 10, "Found 1 possible duplicates", {"Cy", "Bob"}},
      {"rSoundsAlike", 30, "Found 2 possible duplicates", {"Ann", "ANN", "Jon", "John"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.radio);
    // fill deletes and recreates the file, so each kind starts from the same seven records. Jones
    // Ann and JONES ANN make the last+first pair. Their initial "A" adds Jones Andrew for
    // last+initial. "12 Oak Street" and "12 Oak Str." agree in their first 10 characters. Smith
    // Jon and Smyth John are the extra sounds-alike pair.
    fill({{"Jones", "Ann", "1 Elm St"},
          {"Jones", "Andrew", "9 Ash Rd"},
          {"Oak", "Bob", "12 Oak Street"},
          {"JONES", "ANN", "4 Fir Ln"},
          {"Elm", "Cy", "12 Oak Str."},
          {"Smith", "Jon", ""},
          {"Smyth", "John", ""}});
    auto d = open();
    click(*d, k.radio);
    // The value is set for every kind, but only the street check reads it. The test also uses 10
    // to mark the street case at the field-order check below.
    d->findChild<QSpinBox*>("StreetChars")->setValue(k.streetChars);
    click(*d, "CheckitButton");
    EXPECT_EQ(count(*d), k.found);
    EXPECT_FALSE(shown(*d, "SetupPanel"));
    EXPECT_FALSE(shown(*d, "CancelButton"));
    EXPECT_FALSE(shown(*d, "Gauge1"));
    EXPECT_TRUE(shown(*d, "ReturnButton"));
    EXPECT_TRUE(shown(*d, "HelpButton"));
    ASSERT_TRUE(shown(*d, "GridPanel"));
    EXPECT_EQ(gridColumn(*d, "FNAME"), k.firstNames);
    // The street stands beside the tag mark only for the street check.
    EXPECT_EQ(d->model()->fieldAt(1)->name, k.streetChars == 10 ? "STREET" : "LNAME");
    // The index exists only while the window lives. After reset() both the file and the STREET
    // column moved to the front of the grid must be undone on the cursor.
    EXPECT_TRUE(QFile::exists(indexPath()));
    d.reset();
    EXPECT_FALSE(QFile::exists(indexPath()));
    EXPECT_EQ(cursor.fieldIndex("STREET"), 10);  // back in its place
  }
}

TEST_F(DupCheckDialogTest, NoCandidatesLeavesOnlyOkAndTheCount) {
  fill({{"Jones", "Ann"}, {"Smith", "Bob"}});
  auto d = open();
  click(*d, "CheckitButton");
  EXPECT_EQ(count(*d), "Found 0 possible duplicates");
  EXPECT_FALSE(shown(*d, "SetupPanel"));
  EXPECT_FALSE(shown(*d, "GridPanel"));
  EXPECT_TRUE(shown(*d, "ReturnButton"));
  // After a run, Esc closes the window like Ok. During a run it acts as Cancel; see the next test.
  d->reject();  // Esc after the run is Ok
  EXPECT_FALSE(d->isVisible());
}

TEST_F(DupCheckDialogTest, CancelAsksAndStopsTheRunAndTheIndexGoesWithTheWindow) {
  // 400 identical records make 399 neighbour pairs. This keeps the run going long enough for the
  // zero-delay timer to fire inside it, which happens only because the run processes events while
  // it works.
  std::vector<Person> many(400, Person{"Same", "Name"});
  fill(many);
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop);
    auto d = open();
    // This answer goes to the "Cancel operation?" question. With No, the run finishes and finds
    // all 399 pairs. With Yes, it stops before any pair is recorded.
    ui.answers = {stop};
    // The flags start at the opposite of the expected values, so the test fails if the timer never
    // fires during the run.
    bool gaugeShown = false, okShown = true;
    QTimer::singleShot(0, d.get(), [&] {
      EXPECT_TRUE(d->running());
      gaugeShown = shown(*d, "Gauge1");
      okShown = shown(*d, "ReturnButton");
      d->reject();  // Esc while running is Cancel
    });
    click(*d, "CheckitButton");
    EXPECT_TRUE(gaugeShown);
    EXPECT_FALSE(okShown);
    ASSERT_FALSE(ui.shown.isEmpty());
    EXPECT_EQ(ui.shown.last().text, "Cancel operation?");
    EXPECT_EQ(ui.shown.last().kind, "yesno");
    EXPECT_EQ(d->outcome().cancelled, stop);
    EXPECT_EQ(d->outcome().found, stop ? 0 : 399);
    // Cancel ends only the run; the window stays open until reset().
    EXPECT_TRUE(d->isVisible());
    d.reset();
    EXPECT_FALSE(QFile::exists(indexPath()));
    // Cleared so the next pass checks its own question rather than this pass's.
    ui.shown.clear();
  }
}

TEST_F(DupCheckDialogTest, EditsInTheGridAreSavedOrUndone) {
  fill({{"Jones", "Ann"}, {"Brown", "Cy"}, {"Jones", "Ann"}});
  auto d = open();
  click(*d, "CheckitButton");
  // Records 1 and 3 are the Jones Ann pair. Row 1 is record 3, and Brown Cy is not listed.
  ASSERT_EQ(d->model()->rowCount(), 2);
  EXPECT_EQ(d->model()->index(0, columnOf(*d, "Tagged")).flags() & Qt::ItemIsEditable, 0);

  typeInto(*d, 1, "FNAME", "Anne");
  EXPECT_EQ(gridColumn(*d, "FNAME"), (QStringList{"Ann", "Anne"}));
  EXPECT_EQ(onDisk(3, "FNAME"), "Ann");  // not before Save
  click(*d, "SaveButton");
  EXPECT_EQ(onDisk(3, "FNAME"), "Anne");

  // Row 0 is record 1. Undo must restore the grid, and the stored street stays empty because the
  // edit was never saved.
  typeInto(*d, 0, "STREET", "5 Main St");
  EXPECT_EQ(gridColumn(*d, "STREET"), (QStringList{"5 Main St", ""}));
  click(*d, "UndoButton");
  EXPECT_EQ(gridColumn(*d, "STREET"), (QStringList{"", ""}));
  EXPECT_EQ(onDisk(1, "STREET"), "");

  // A character the file cannot hold is refused with the program's words.
  typeInto(*d, 0, "CITY", QString::fromUtf8("Ł\xc3\xb3d\xc5\xba"));
  ASSERT_FALSE(ui.shown.isEmpty());
  EXPECT_EQ(ui.shown.last().text,
            QString::fromUtf8("The character \"Ł\" cannot be stored in this address file. "
                              "Please change it before saving."));
  EXPECT_EQ(gridColumn(*d, "CITY"), (QStringList{"", ""}));

  // An edit not yet saved is saved by Ok.
  typeInto(*d, 0, "CITY", "Boston");
  click(*d, "ReturnButton");
  EXPECT_EQ(onDisk(1, "CITY"), "Boston");
}

TEST_F(DupCheckDialogTest, DeleteAsksThenFlagsTheRecordAndDropsItsRow) {
  fill({{"Jones", "Ann"}, {"Jones", "Ann"}, {"Jones", "Ann"}});
  auto d = open();
  click(*d, "CheckitButton");
  ASSERT_EQ(d->model()->rowCount(), 3);
  // Row 1 is record 2, the middle one of the three equal records.
  selectRow(*d, 1);
  // No to the question must leave both the grid and the stored ISDEL flag untouched.
  ui.answers = {false};
  click(*d, "DeleteButton");
  EXPECT_EQ(ui.shown.last().text, "Delete this record?");
  EXPECT_EQ(ui.shown.last().kind, "yesno");
  EXPECT_EQ(d->model()->rowCount(), 3);
  EXPECT_EQ(onDisk(2, "ISDEL"), "F");

  ui.answers = {true};
  click(*d, "DeleteButton");
  EXPECT_EQ(d->model()->rowCount(), 2);
  EXPECT_EQ(onDisk(2, "ISDEL"), "T");
  cursor.goTo(2);
  EXPECT_TRUE(cursor.deleted());
  // After the row is dropped, the selection stays at row 1, which now holds record 3.
  EXPECT_EQ(d->grid()->currentIndex().row(), 1);  // the row that took its place
  EXPECT_EQ(d->model()->recnoAt(1), 3u);
}

TEST_F(DupCheckDialogTest, TagAndDoubleClickToggleTheSelectedRecord) {
  // Only records 1 and 4 pair up: Jones Al differs in first name. Row 1 is record 4, so tagging it
  // tags one "Ann".
  fill({{"Jones", "Ann"}, {"Brown", "Cy"}, {"Jones", "Al"}, {"Jones", "Ann"}});
  auto d = open();
  click(*d, "CheckitButton");
  selectRow(*d, 1);
  click(*d, "TagButton");
  EXPECT_EQ(tagged(), QStringList{"Ann"});
  EXPECT_EQ(gridColumn(*d, "Tagged"), (QStringList{"No", "Yes"}));
  const QRect mark = d->grid()->visualRect(d->model()->index(1, columnOf(*d, "Tagged")));
  // A second toggle on the tag-mark cell clears the tag. Tagging works both ways from the grid.
  doubleClick(*d, mark.center());
  EXPECT_TRUE(tagged().isEmpty());
  EXPECT_EQ(gridColumn(*d, "Tagged"), (QStringList{"No", "No"}));
  // A double-click elsewhere tags nothing.
  const QRect name = d->grid()->visualRect(d->model()->index(0, columnOf(*d, "CITY")));
  doubleClick(*d, name.center());
  // Events are processed so that any queued reaction to the double-click has run before the check.
  QApplication::processEvents();
  EXPECT_TRUE(tagged().isEmpty());
}

TEST_F(DupCheckDialogTest, TagAllAsksAndTagsOnlyTheCandidates) {
  // The pairs are Jones Ann (records 1 and 3) and Smith Bo with SMITH BO (records 5 and 6), giving
  // four rows. Brown and Adams must stay untagged.
  fill({{"Jones", "Ann"},
        {"Brown", "Cy"},
        {"Jones", "Ann"},
        {"Adams", "Al"},
        {"Smith", "Bo"},
        {"SMITH", "BO"}});
  auto d = open();
  click(*d, "CheckitButton");
  ASSERT_EQ(d->model()->rowCount(), 4);
  ui.answers = {false};
  click(*d, "TagAllButton");
  EXPECT_EQ(ui.shown.last().text, "Tag all possible duplicates?");
  EXPECT_EQ(ui.shown.last().caption, "TAG ALL");
  EXPECT_TRUE(tagged().isEmpty());

  ui.answers = {true};
  QString title;
  // Clicking TagAll blocks inside the tagging window's modal loop. This closure therefore polls
  // every 5 ms until the modal is active and its Ok button is visible, then clicks it. It is a
  // std::function captured by reference so it can schedule itself again.
  std::function<void()> closeTagging = [&] {
    QWidget* w = QApplication::activeModalWidget();
    auto* ok = w ? w->findChild<QPushButton*>("OkButton") : nullptr;
    if (!w || w->objectName() != "TTagAllRecords" || !ok->isVisible()) {
      QTimer::singleShot(5, closeTagging);
      return;
    }
    title = w->windowTitle();
    QTest::mouseClick(ok, Qt::LeftButton);
  };
  QTimer::singleShot(0, closeTagging);
  click(*d, "TagAllButton");
  EXPECT_EQ(title, "Tagging");
  // The list comes back in record order, so it reads 1, 3, 5, 6.
  EXPECT_EQ(tagged(), (QStringList{"Ann", "Ann", "Bo", "BO"}));
  EXPECT_EQ(gridColumn(*d, "Tagged"), (QStringList{"Yes", "Yes", "Yes", "Yes"}));
}

TEST_F(DupCheckDialogTest, NavigatorMovesThroughTheCandidates) {
  // Two equal pairs give four rows in record order. Row r is record r+1.
  fill({{"A", "A"}, {"A", "A"}, {"B", "B"}, {"B", "B"}});
  auto d = open();
  click(*d, "CheckitButton");
  const auto row = [&] { return d->grid()->currentIndex().row(); };
  EXPECT_EQ(row(), 0);
  click(*d, "NavLast");
  EXPECT_EQ(row(), 3);
  // The navigator moves the table cursor together with the grid: row 3 is record 4.
  EXPECT_EQ(cursor.recNo(), 4u);
  click(*d, "NavPrior");
  EXPECT_EQ(row(), 2);
  click(*d, "NavFirst");
  EXPECT_EQ(row(), 0);
  click(*d, "NavNext");
  EXPECT_EQ(row(), 1);
  EXPECT_EQ(cursor.recNo(), 2u);
}

}  // namespace
}  // namespace utilities
