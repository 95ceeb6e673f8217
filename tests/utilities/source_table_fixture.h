// Tables to import from, for the import tests: any fields and records, any
// code page, some records marked deleted; the older Quillpost address files
// with their field lists; and the values the import added to the address
// file (the records after the fixture's own four).
#pragma once

#include <QFile>
#include <memory>

#include "utilities/case_fixture.h"
#include "utilities/dbf_import.h"
#include "xbase/table.h"

namespace utilities {

// type is the one-letter field type, cast directly to xbase::FieldType; writeSource handles M, L
// and N specially and writes every other type as text.
struct SourceField {
  const char* name;
  char type;
  int length;
  int decimals = 0;
};

class SourceTableTest : public CaseFileTest {
 protected:
  // Source tables are created under the given name inside the test's own directory.
  QString sourcePath(const char* name) { return QString::fromStdString(dir.file(name)); }

  // Writes the table and opens it as the import opens its source.
  std::unique_ptr<xbase::Table> makeSource(const char* name, const QList<SourceField>& fields,
                                           const QList<QStringList>& records, int codePage = 1252,
                                           const QList<int>& deleted = {}) {
    // writeSource closes the table it writes, so the handle returned here is a fresh open made
    // through openImportSource. EXPECT is used because an ASSERT cannot return from a function
    // that returns a value; on failure t may be empty.
    writeSource(name, fields, records, codePage, deleted);
    std::unique_ptr<xbase::Table> t;
    EXPECT_TRUE(openImportSource(sourcePath(name), &t));
    return t;
  }
  void writeSource(const char* name, const QList<SourceField>& fields,
                   const QList<QStringList>& records, int codePage = 1252,
                   const QList<int>& deleted = {}) {
    xbase::FieldList defs;
    for (const SourceField& f : fields) {
      xbase::FieldDef d;
      d.name = f.name;
      d.type = xbase::FieldType(f.type);
      d.length = uint16_t(f.length);
      d.decimals = uint8_t(f.decimals);
      defs.push_back(d);
    }
    const std::string path = dir.file(name);
    xbase::CreateOptions o;
    o.codePage = codePage;
    ASSERT_TRUE(xbase::Table::create(path, defs, o));
    std::unique_ptr<xbase::Table> t;
    ASSERT_TRUE(xbase::Table::open(path, {}, &t));
    // r counts from 0 while deleted holds 1-based record numbers, hence the r + 1 below.
    for (int r = 0; r < records.size(); ++r) {
      ASSERT_TRUE(t->append());
      // A record with fewer values than fields leaves the rest unset; values beyond the field
      // count are ignored.
      for (int i = 0; i < fields.size() && i < records[r].size(); ++i) {
        const std::string v = records[r][i].toStdString();
        // An empty value is skipped, so the field keeps whatever append gave it.
        if (v.empty()) continue;
        switch (fields[i].type) {
          case 'M':
            ASSERT_TRUE(t->setMemo(i, v));
            break;
          case 'L':
            // Only the exact text "T" writes true; any other non-empty value writes false.
            ASSERT_TRUE(t->setLogical(i, v == "T"));
            break;
          case 'N':
            ASSERT_TRUE(t->setNumber(i, records[r][i].toDouble()));
            break;
          default:
            ASSERT_TRUE(t->setText(i, v));
        }
      }
      ASSERT_TRUE(t->post());
      // The deletion mark is set on the record that was just posted.
      if (deleted.contains(r + 1)) {
        ASSERT_TRUE(t->markDeleted());
      }
    }
    ASSERT_TRUE(t->close());
  }
  // A 1.x address file; each record: last, first, notes, date, memo, org.
  std::unique_ptr<xbase::Table> makeOlder1x(const char* name, const QList<QStringList>& rows) {
    // The six values go to these positions among the 18 fields: 0 LNAME, 1 FNAME, 13 NOTES, 16
    // DATE, 17 MEMO and 4 ORG. For example, r[5] lands in ORG, the fifth field.
    QList<QStringList> records;
    for (const QStringList& r : rows)
      records << QStringList{r[0], r[1], "", "", r[5], "", "", "",   "",
                             "",   "",   "", "", r[2], "", "", r[3], r[4]};
    return makeSource(name,
                      {{"LNAME", 'C', 20},
                       {"FNAME", 'C', 20},
                       {"MIDDLE", 'C', 1},
                       {"TITLE", 'C', 20},
                       {"ORG", 'C', 30},
                       {"STREET", 'C', 30},
                       {"CITY", 'C', 20},
                       {"STATE", 'C', 2},
                       {"ZIP", 'C', 10},
                       {"COUNTRY", 'C', 20},
                       {"PHONE", 'C', 20},
                       {"EMAIL", 'C', 30},
                       {"FAX", 'C', 20},
                       {"NOTES", 'C', 30},
                       {"PREFIX", 'C', 6},
                       {"CARRIER", 'C', 4},
                       {"DATE", 'C', 10},
                       {"MEMO", 'M', 10}},
                      records);
  }
  // A 2.x address file; each record: last, ISDEL (T/F), date, street 2, memo.
  std::unique_ptr<xbase::Table> makeOlder2x(const char* name, const QList<QStringList>& rows) {
    // The five values go to these positions among the 23 fields: 0 LNAME, 20 ISDEL, 17 DATE, 6
    // STREET2 and 21 MEMO. An empty r[1] leaves ISDEL unset, because writeSource skips empty
    // values.
    QList<QStringList> records;
    for (const QStringList& r : rows)
      records << QStringList{r[0], "", "", "", "", "",   r[3], "", "",   "",   "", "",
                             "",   "", "", "", "", r[2], "",   "", r[1], r[4], ""};
    return makeSource(
        name, {{"LNAME", 'C', 20},  {"FNAME", 'C', 20},  {"MIDDLE", 'C', 1},   {"TITLE", 'C', 20},
               {"ORG", 'C', 30},    {"STREET", 'C', 30}, {"STREET2", 'C', 30}, {"CITY", 'C', 20},
               {"STATE", 'C', 2},   {"ZIP", 'C', 10},    {"COUNTRY", 'C', 20}, {"PHONE", 'C', 20},
               {"PHONE2", 'C', 20}, {"EMAIL", 'C', 30},  {"FAX", 'C', 20},     {"CODES", 'C', 20},
               {"PREFIX", 'C', 6},  {"DATE", 'C', 8},    {"USER1", 'C', 20},   {"USER2", 'C', 20},
               {"ISDEL", 'L', 1},   {"MEMO", 'M', 10},   {"TAG", 'C', 8}},
        records);
  }

  // Values of the records after the fixture's own four.
  QStringList newValues(const char* field) {
    QStringList out;
    // Counting from record 5 skips the fixture's four; the cursor is left on the last record.
    for (uint32_t r = 5; r <= cursor.recordCount(); ++r) {
      cursor.goTo(r);
      // ISDEL is read as a logical and written as T or F, the same letters makeOlder2x takes, so
      // expected lists can be written in its terms.
      out << (QString(field) == "ISDEL" ? (cursor.logical(field) ? "T" : "F") : cursor.text(field));
    }
    return out;
  }
  QStringList newMemos() {
    QStringList out;
    for (uint32_t r = 5; r <= cursor.recordCount(); ++r) {
      cursor.goTo(r);
      out << cursor.memo("MEMO");
    }
    return out;
  }
  QList<bool> newDeletionMarks() {
    QList<bool> out;
    for (uint32_t r = 5; r <= cursor.recordCount(); ++r) {
      cursor.goTo(r);
      // deleted() reads the record's deletion mark, which is separate from the ISDEL field.
      out << cursor.deleted();
    }
    return out;
  }
};

}  // namespace utilities
