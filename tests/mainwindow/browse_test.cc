// "Address Browse" driven as a user drives it, and the grid's model checked
// against the cursor it reads: rows in the order and view of the main window,
// pages read without moving the cursor, the column order kept in FIELDS.LST
// across runs (whatever that file holds), tags toggled from the grid, and
// Browse refused while a record is being added.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "data/address_fields.h"
#include "data/address_file.h"
#include "mainwindow/address_browse.h"
#include "mainwindow/browse_wiring.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/window_test.h"
#include "platform/fake_printers.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "recordviews/record_table_model.h"
#include "support/double_click.h"
#include "support/test_dir.h"
#include "xbase/table.h"

namespace mainwindow {
namespace {

using xbase::testing::TestDir;

const char* const kLastNames[] = {"Smith", "Jones",  "Miller", "Brown", "Davis", "Garcia",
                                  "Young", "Walker", "Hall",   "Allen", "King",  "Wright",
                                  "Lopez", "Hill",   "Scott",  "Green", "Adams", "Baker"};
const char* const kStates[] = {"NY", "CA", "TX", "OH", "ON", "WA", "FL"};

// Writes count made-up records straight into an address file: the last
// names repeat so the order has ties to break, every seventh record is
// deleted, and states cycle through a short list.
void fillAddressFile(const QString& path, int count) {
  std::unique_ptr<xbase::Table> t;
  ASSERT_TRUE(xbase::Table::open(path.toStdString(), {}, &t));
  auto set = [&t](const char* field, const QString& value) {
    ASSERT_TRUE(t->setText(t->fieldIndex(field), value.toStdString()));
  };
  for (int i = 0; i < count; ++i) {
    ASSERT_TRUE(t->append());
    set("LNAME", QString::fromLatin1(kLastNames[(i * 7) % 18]) + (i % 3 ? "" : "son"));
    set("FNAME", QString("First%1").arg((i * 31) % 997));
    set("STATE", QString::fromLatin1(kStates[i % 7]));
    set("CITY", QString("City %1").arg(i % 40));
    set("ZIP", QString("%1").arg(10000 + (i * 13) % 89999));
    set("DATE", i % 5 ? QString("2001%1%2")
                            .arg(1 + i % 12, 2, 10, QChar('0'))
                            .arg(1 + i % 28, 2, 10, QChar('0'))
                      : QString());
    const bool gone = i % 7 == 3;
    ASSERT_TRUE(t->setLogical(t->fieldIndex("ISDEL"), gone));
    ASSERT_TRUE(t->post());
    if (gone) {
      ASSERT_TRUE(t->markDeleted(true));
    }
  }
  ASSERT_TRUE(t->close());
}

using testsupport::doubleClick;

class BrowseTest : public WindowTest {
 protected:
  BrowseTest() { writeSettings("[Misc]\r\nGettingStarted=1\r\n"); }

  void start() {
    makeWindow([this](TAddressMain& w) { wireBrowsePreferences(w); });
  }
  // A restart: the window closes and a new one starts on the same folder.
  void restart() {
    window->close();
    window.reset();
    start();
  }

  QString newFile(const QString& name, int records, const data::FieldWidths& widths = {}) {
    const QString path = home + "DATA/" + name;
    data::RecordCursor c;
    data::Apollo e(&c);
    data::configureAddressCursor(c, nullptr);
    data::AddressFiles files(ui);
    EXPECT_TRUE(files.createAddressFile(path, c, e, widths));
    c.close();
    fillAddressFile(path, records);
    return path;
  }

  // Opens Browse, runs act on the window once it shows, then presses Ok.
  // False when no browse window opened.
  bool browse(const std::function<void(TAddressBrowseForm&)>& act) {
    bool opened = false;
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TAddressBrowseForm*>(QApplication::activeModalWidget());
      if (!form) return;
      opened = true;
      QTest::qWait(10);
      act(*form);
      QTest::mouseClick(form->findChild<QPushButton*>("OkButton"), Qt::LeftButton);
    });
    window->trigger("BrowseButton");
    QTest::qWait(10);
    return opened;
  }

  static QStringList headings(TAddressBrowseForm& form) {
    QStringList out;
    QAbstractItemModel* m = form.grid()->model();
    for (int c = 0; c < m->columnCount(); ++c) out << m->headerData(c, Qt::Horizontal).toString();
    return out;
  }
  QStringList fieldOrder() const {
    QStringList out;
    for (const data::PersistentField& f : window->tableQPW().fields()) out << f.name;
    return out;
  }
  QStringList fieldsListLines() const {
    QFile f(home + "sysdata/FIELDS.LST");
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
  }
};

TEST_F(BrowseTest, ModelRowsAreTheCursorsWalkInOrderAndView) {
  start();
  ASSERT_TRUE(window->openQpwDbf(newFile("MANY.DBF", 3000)));
  window->filter().values.texts[data::kFilterState] = "ny";
  ASSERT_GT(window->filter().applyFilter(window->apollo1(), ui, window->globalTagId()), 0u);
  window->setOrderTo("Last Name");
  data::RecordCursor& c = window->tableQPW();

  // The walk a user makes with Next, value by value.
  RecordTableModel model(c);
  QList<uint32_t> walk;
  QList<QStringList> walkValues;
  for (c.first(); !c.eof(); c.next()) {
    walk << c.recNo();
    QStringList values;
    for (const data::PersistentField& f : c.fields()) {
      if (!f.visible) continue;
      values << (f.kind == data::FieldKind::kLogical ? (c.logical(f.name) ? "Yes" : "No")
                                                     : c.text(f.name));
    }
    walkValues << values;
  }
  ASSERT_GT(walk.size(), 300);
  ASSERT_LT(walk.size(), 430);  // one state in seven, deleted records left out
  ASSERT_EQ(model.rowCount(), walk.size());
  ASSERT_EQ(model.columnCount(), walkValues.first().size());
  for (int r = 0; r < walk.size(); ++r) {
    ASSERT_EQ(model.recnoAt(r), walk[r]) << "row " << r;
    ASSERT_EQ(model.rowOf(walk[r]), r);
    for (int col = 0; col < model.columnCount(); ++col)
      ASSERT_EQ(model.data(model.index(r, col)).toString(), walkValues[r][col])
          << "row " << r << " column "
          << model.headerData(col, Qt::Horizontal).toString().toStdString();
  }
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Last Name");
  EXPECT_EQ(model.recnoAt(walk.size()), 0u);
  EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);

  // Reading pages far from the current record leaves the cursor where it
  // was, and Next still goes on from there.
  c.first();
  c.moveBy(100);
  const uint32_t here = c.recNo();
  RecordTableModel fresh(c);
  for (int r = walk.size() - 1; r >= 0; r -= 37) fresh.data(fresh.index(r, 1));
  EXPECT_EQ(c.recNo(), here);
  EXPECT_EQ(fresh.currentRow(), 100);
  c.next();
  EXPECT_EQ(c.recNo(), walk[101]);
}

TEST_F(BrowseTest, ModelFollowsChangesOfTheViewAndOfRecords) {
  start();
  ASSERT_TRUE(window->openQpwDbf(newFile("MANY.DBF", 700)));
  data::RecordCursor& c = window->tableQPW();
  RecordTableModel model(c);
  const int all = model.rowCount();
  ASSERT_EQ(all, 600);  // every seventh of 700 is deleted
  EXPECT_FALSE(model.reloadIfViewChanged());

  window->filter().values.texts[data::kFilterState] = "TX";
  window->filter().applyFilter(window->apollo1(), ui, window->globalTagId());
  EXPECT_TRUE(model.reloadIfViewChanged());
  EXPECT_EQ(model.rowCount(), int(window->apollo1().queryRecCount()));

  // A record written through the cursor shows its new value after reload.
  c.first();
  const uint32_t recno = c.recNo();
  ASSERT_TRUE(c.edit());
  ASSERT_TRUE(c.setText("CITY", "Changed"));
  ASSERT_TRUE(c.post());
  model.reload();
  const int city = [&] {
    for (int col = 0; col < model.columnCount(); ++col)
      if (model.fieldAt(col)->name == "CITY") return col;
    return -1;
  }();
  EXPECT_EQ(model.data(model.index(model.rowOf(recno), city)).toString(), "Changed");
}

TEST_F(BrowseTest, GridAndCursorMoveTogether) {
  start();
  ASSERT_TRUE(window->openQpwDbf(newFile("MANY.DBF", 200)));
  data::RecordCursor& c = window->tableQPW();
  c.first();
  c.moveBy(5);
  const uint32_t sixth = c.recNo();
  QString lastNameShown;
  ASSERT_TRUE(browse([&](TAddressBrowseForm& form) {
    EXPECT_EQ(form.windowTitle(), "Address Browse");
    QTableView* grid = form.grid();
    EXPECT_EQ(grid->currentIndex().row(), 5);
    // Down in the grid moves the cursor, and the main window shows it.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentIndex().row(), 6);
    EXPECT_NE(c.recNo(), sixth);
    lastNameShown = form.model()->text(6, 1);
    // The buttons move the cursor, and the grid follows; stepping past
    // either end beeps.
    auto click = [&](const char* name) {
      QTest::mouseClick(form.findChild<QPushButton*>(name), Qt::LeftButton);
    };
    click("FirstButton");
    EXPECT_EQ(grid->currentIndex().row(), 0);
    click("PriorButton");
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    click("LastButton");
    EXPECT_EQ(grid->currentIndex().row(), form.model()->rowCount() - 1);
    click("NextButton");
    EXPECT_EQ(ui.beeps, 2);
    EXPECT_EQ(grid->currentIndex().row(), form.model()->rowCount() - 1);
    EXPECT_FALSE(c.eof());
    click("PriorButton");
    EXPECT_EQ(grid->currentIndex().row(), form.model()->rowCount() - 2);
    EXPECT_EQ(form.model()->recnoAt(grid->currentIndex().row()), c.recNo());
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(form.model()->recnoAt(0), c.recNo());
    click("HelpButton");
    // The grid cannot be edited.
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  }));
  EXPECT_EQ(help.calls, QStringList{"context 1034"});
  EXPECT_FALSE(lastNameShown.isEmpty());
  // The placement is kept under the window's class name.
  EXPECT_TRUE(window->settings().hasKey("TAddressBrowseForm_Placement", "Bottom"));
}

// A column shown at its field's width is as wide as the open file's field;
// a column with a width of its own keeps it whatever the file.
TEST_F(BrowseTest, ColumnsShownAtTheirWidthFollowTheOpenFile) {
  start();
  const QString plain = newFile("PLAIN.DBF", 3);
  const QString wide = newFile("WIDE.DBF", 3, {{"EMAIL", 80}, {"LNAME", 60}});
  int charWidth = 0;
  auto widths = [&](const QString& file) {
    EXPECT_TRUE(window->openQpwDbf(file));
    QHash<QString, int> out;
    EXPECT_TRUE(browse([&](TAddressBrowseForm& form) {
      for (const QString& label : {"Email", "Last Name"})
        out[label] = form.grid()->columnWidth(headings(form).indexOf(label));
      charWidth = QFontMetrics(form.grid()->font()).averageCharWidth();
    }));
    return out;
  };
  const QHash<QString, int> before = widths(plain);
  const QHash<QString, int> after = widths(wide);
  ASSERT_GT(charWidth, 0);
  EXPECT_EQ(after["Email"] - before["Email"], 40 * charWidth);
  EXPECT_EQ(after["Last Name"], before["Last Name"]);
}

TEST_F(BrowseTest, ColumnOrderSurvivesARestart) {
  start();
  ASSERT_TRUE(window->openQpwDbf(newFile("MANY.DBF", 50)));
  QStringList before;
  ASSERT_TRUE(browse([&](TAddressBrowseForm& form) {
    before = headings(form);
    ASSERT_EQ(before.mid(0, 3), (QStringList{"Tagged", "Last Name", "First Name"}));
    // Drag Last Name to the end.
    QHeaderView* header = form.grid()->horizontalHeader();
    header->moveSection(1, header->count() - 1);
    QTest::qWait(20);
    EXPECT_EQ(headings(form).last(), "Last Name");
    EXPECT_EQ(header->visualIndex(header->count() - 1), header->count() - 1);
    EXPECT_EQ(form.model()->fieldAt(form.model()->columnCount() - 1)->name, "LNAME");
  }));
  // The cursor's own order changed, so every field list follows it.
  const QStringList order = fieldOrder();
  EXPECT_GT(order.indexOf("LNAME"), order.indexOf("USER2"));
  EXPECT_EQ(fieldsListLines(), order);
  EXPECT_EQ(fieldsListLines().size(), data::addressPersistentFields().size());

  restart();
  QStringList after;
  ASSERT_TRUE(browse([&](TAddressBrowseForm& form) { after = headings(form); }));
  QStringList expected = before;
  expected.move(1, expected.size() - 1);
  EXPECT_EQ(after, expected);
  EXPECT_EQ(fieldOrder(), order);
}

TEST_F(BrowseTest, AnyFieldsListOpensTheBrowse) {
  const QStringList defaultOrder = [] {
    QStringList out;
    for (const data::PersistentField& f : data::addressPersistentFields()) out << f.name;
    return out;
  }();
  QByteArray many;
  for (int i = 0; i < 5000; ++i) many += "CITY\r\n";
  struct Case {
    const char* what;
    QByteArray content;
    QStringList startsWith;  // the field order's first names afterwards
  } cases[] = {
      {"empty", "", defaultOrder.mid(0, 2)},
      {"garbage", QByteArray("\x00\xff\xfe\x01garbage\n\x80\x81\r\r\n", 15) + QByteArray(3000, 'x'),
       defaultOrder.mid(0, 2)},
      {"unknown names", "NOSUCH\r\nCITY\r\n\r\nlname\r\n", {"Tagged", "CITY", "FullName", "LNAME"}},
      {"duplicates", "ZIP\nZIP\nZIP\nCITY\n", {"Tagged", "FullName", "ZIP", "CITY"}},
      {"past the end", many, {"Tagged", "FullName"}},
      {"foreign", "NAME\r\nADDRESS\r\nAMOUNT\r\n", defaultOrder.mid(0, 2)},
  };
  start();
  const QString path = newFile("MANY.DBF", 20);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    window.reset();
    QDir().mkpath(home + "sysdata");
    QFile::remove(home + "sysdata/FIELDS.LST");
    {
      QFile f(home + "sysdata/FIELDS.LST");
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(test.content);
    }
    start();
    ASSERT_TRUE(window->openQpwDbf(path));
    int rows = 0, columns = 0;
    ASSERT_TRUE(browse([&](TAddressBrowseForm& form) {
      rows = form.model()->rowCount();
      columns = form.model()->columnCount();
    }));
    EXPECT_EQ(rows, 17);
    EXPECT_EQ(columns, 21);
    // Every field once, whatever the file said, and the file rewritten so.
    QStringList order = fieldOrder();
    EXPECT_EQ(order.mid(0, test.startsWith.size()), test.startsWith);
    QStringList sorted = order, expected = defaultOrder;
    sorted.sort();
    expected.sort();
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(fieldsListLines(), order);
  }
}

TEST_F(BrowseTest, BrowseWhileAddingOnlyBeeps) {
  start();
  ASSERT_TRUE(window->openQpwDbf(newFile("MANY.DBF", 20)));
  QTest::mouseClick(window->findChild<QPushButton*>("AddButton"), Qt::LeftButton);
  ASSERT_NE(window->tableQPW().state(), xbase::EditState::kBrowse);
  for (const char* entry : {"BrowseButton", "mnuBrowse"}) {
    bool opened = false;
    QTimer::singleShot(0, [&] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        opened = true;
        w->close();
      }
    });
    window->trigger(entry);
    QTest::qWait(10);
    EXPECT_FALSE(opened) << entry;
  }
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_NE(window->tableQPW().state(), xbase::EditState::kBrowse);
  EXPECT_FALSE(QFile::exists(home + "sysdata/FIELDS.LST"));
  window->cancelButtonClick();
  EXPECT_TRUE(browse([](TAddressBrowseForm&) {}));
  EXPECT_EQ(ui.beeps, 2);
}

TEST_F(BrowseTest, TagsToggleFromTheGrid) {
  start();
  ASSERT_TRUE(window->openQpwDbf(newFile("MANY.DBF", 40)));
  data::RecordCursor& c = window->tableQPW();
  const QString id = window->globalTagId();
  ASSERT_FALSE(id.isEmpty());
  uint32_t tagged = 0;
  ASSERT_TRUE(browse([&](TAddressBrowseForm& form) {
    QTableView* grid = form.grid();
    RecordTableModel* m = form.model();
    ASSERT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Tagged");
    EXPECT_EQ(m->text(3, 0), "No");
    // A double-click tags the row clicked, which becomes current.
    const QRect cell = grid->visualRect(m->index(3, 2));
    doubleClick(grid->viewport(), cell.center());
    tagged = m->recnoAt(3);
    EXPECT_EQ(c.recNo(), tagged);
    EXPECT_EQ(c.text("TAG"), id);
    EXPECT_EQ(m->text(3, 0), "Yes");
    EXPECT_EQ(grid->currentIndex().row(), 3);
    // "Tag" untags it again, and tags it once more.
    QPushButton* tag = form.findChild<QPushButton*>("TagButton");
    QTest::mouseClick(tag, Qt::LeftButton);
    EXPECT_EQ(c.text("TAG"), "");
    EXPECT_EQ(m->text(3, 0), "No");
    QTest::mouseClick(tag, Qt::LeftButton);
    EXPECT_EQ(m->text(3, 0), "Yes");
  }));
  EXPECT_EQ(c.state(), xbase::EditState::kBrowse);
  EXPECT_TRUE(window->trackTableEvents());

  // With only the tagged record in view, untagging it drops the filter and
  // the grid shows every record again.
  window->filter().values.taggedOnly = true;
  ASSERT_EQ(window->filter().applyFilter(window->apollo1(), ui, id), 1u);
  ASSERT_TRUE(browse([&](TAddressBrowseForm& form) {
    ASSERT_EQ(form.model()->rowCount(), 1);
    EXPECT_EQ(form.model()->recnoAt(0), tagged);
    QTest::mouseClick(form.findChild<QPushButton*>("TagButton"), Qt::LeftButton);
    EXPECT_EQ(form.model()->rowCount(), 34);
    EXPECT_GE(form.model()->currentRow(), 0);
  }));
  EXPECT_TRUE(window->filter().expression.isEmpty());
}

TEST(BrowseFormSize, DenserScreensScaleByNinetyFivePercent) {
  EXPECT_EQ(browseFormSize(QSize(760, 440), 96), QSize(760, 440));
  EXPECT_EQ(browseFormSize(QSize(760, 440), 72), QSize(760, 440));
  EXPECT_EQ(browseFormSize(QSize(760, 440), 120), QSize(902, 522));
}

}  // namespace
}  // namespace mainwindow
