// Address files of the utilities' tests built from a table of rows (names,
// state, ZIP, street, ISDEL), with the rows flagged deleted also carrying
// the deletion mark as the main window's Delete leaves them; and a states
// and provinces table in the test's own sysdata.
#pragma once

#include <QDir>

#include "data/system_tables.h"
#include "utilities/case_fixture.h"
#include "xbase/table.h"

namespace utilities {

struct AddressRow {
  AddressRow(const QString& last, const QString& first, const QString& state, const QString& zip,
             const QString& street = QString(), bool deleted = false)
      : last(last), first(first), state(state), zip(zip), street(street), deleted(deleted) {}
  QString last, first, state, zip, street;
  bool deleted;
};

struct CszRow {
  QString name, state, low, high;
};

class RecordsFileTest : public CaseFileTest {
 protected:
  void makeRecords(const char* name, const QList<AddressRow>& rows) {
    makeFile(name);
    engine.setDeleted(false);
    ASSERT_TRUE(engine.query(""));
    // The fixture's own four records are flagged; the table's rows follow.
    for (uint32_t r = 1; r <= 4; ++r) {
      cursor.goTo(r);
      ASSERT_TRUE(cursor.edit());
      ASSERT_TRUE(cursor.setLogical("ISDEL", true));
      ASSERT_TRUE(cursor.deleteRecord());
      ASSERT_TRUE(cursor.post());
    }
    for (const AddressRow& row : rows) {
      ASSERT_TRUE(cursor.append());
      ASSERT_TRUE(cursor.setText("LNAME", row.last));
      ASSERT_TRUE(cursor.setText("FNAME", row.first));
      ASSERT_TRUE(cursor.setText("STATE", row.state));
      ASSERT_TRUE(cursor.setText("ZIP", row.zip));
      ASSERT_TRUE(cursor.setText("STREET", row.street));
      ASSERT_TRUE(cursor.setLogical("ISDEL", row.deleted));
      if (row.deleted) {
        ASSERT_TRUE(cursor.deleteRecord());
      }
      ASSERT_TRUE(cursor.post());
    }
    engine.setDeleted(true);
    ASSERT_TRUE(engine.query("!ISDEL"));
  }
  // The values of a field in record order, the fixture's four left out.
  QStringList values(const char* field) {
    QStringList out;
    engine.setDeleted(false);
    const QString view = engine.dbFilter();
    engine.query("");
    for (uint32_t r = 5; r <= cursor.recordCount(); ++r) {
      cursor.goTo(r);
      out << cursor.text(field);
    }
    engine.query(view);
    engine.setDeleted(true);
    return out;
  }
  // sysdata/CSZ.DBF with these rows; its tag is made on the first open.
  QString makeCsz(const QList<CszRow>& rows) {
    const QString sysdata = QString::fromStdString(dir.file("sysdata")) + "/";
    QDir().mkpath(sysdata);
    xbase::FieldList fields(4);
    const char* names[] = {"NAME", "STATE", "LOW_ZIP", "HIGH_ZIP"};
    const int widths[] = {20, 4, 10, 10};
    for (int i = 0; i < 4; ++i) {
      fields[size_t(i)].name = names[i];
      fields[size_t(i)].length = uint16_t(widths[i]);
    }
    const QString path = sysdata + "CSZ.DBF";
    EXPECT_TRUE(xbase::Table::create(path.toStdString(), fields));
    data::RecordCursor csz;
    EXPECT_TRUE(csz.openPath(path));
    for (const CszRow& row : rows) {
      EXPECT_TRUE(csz.append());
      EXPECT_TRUE(csz.setText("NAME", row.name));
      EXPECT_TRUE(csz.setText("STATE", row.state));
      EXPECT_TRUE(csz.setText("LOW_ZIP", row.low));
      EXPECT_TRUE(csz.setText("HIGH_ZIP", row.high));
      EXPECT_TRUE(csz.post());
    }
    return sysdata;
  }
  // Some rows of the shipped table: DC and NY in several runs, Ontario with
  // and without the blank.
  QString makeShippedCsz() {
    return makeCsz({{"District of Columbia", "DC", "20000", "20099"},
                    {"District of Columbia", "DC", "20200", "20599"},
                    {"District of Columbia", "DC", "56900", "56999"},
                    {"Illinois", "IL", "60000", "62999"},
                    {"New York", "NY", "10000", "14999"},
                    {"New York", "NY", "00500", "00599"},
                    {"New York", "NY", "06390", "06390"},
                    {"New Jersey", "NJ", "07000", "08999"},
                    {"Ontario", "ON", "K0A 0A0", "P9Z9Z9"}});
  }
};

}  // namespace utilities
