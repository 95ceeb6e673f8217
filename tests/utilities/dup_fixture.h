// Address files of a few named people for the duplicate check's tests: each
// row a last name, first name, street and whether ISDEL is set, in record
// order; the view leaves out deleted records as the main window hands it.
#pragma once

#include <QFile>
#include <vector>

#include "utilities/case_fixture.h"

namespace utilities {

struct Person {
  const char* last;
  const char* first;
  const char* street = "";
  bool isdel = false;
};

class DupFileTest : public CaseFileTest {
 protected:
  void fill(const std::vector<Person>& people) {
    cursor.close();
    const QString file = QString::fromStdString(dir.file("DUPS.DBF"));
    QFile::remove(file);
    QFile::remove(QString::fromStdString(dir.file("DUPS.CDX")));
    ASSERT_TRUE(files.createAddressFile(file, cursor, engine, {}));
    ASSERT_TRUE(files.openTableFile(file, cursor));
    for (const Person& p : people) {
      ASSERT_TRUE(cursor.append());
      ASSERT_TRUE(cursor.setText("LNAME", p.last));
      ASSERT_TRUE(cursor.setText("FNAME", p.first));
      ASSERT_TRUE(cursor.setText("STREET", p.street));
      ASSERT_TRUE(cursor.setLogical("ISDEL", p.isdel));
      ASSERT_TRUE(cursor.post());
    }
    engine.setDeleted(true);
    ASSERT_TRUE(engine.query("!ISDEL"));
  }
  QString indexPath() const { return QString::fromStdString(dir.file("_chkdup.idx")); }
  QStringList lastFirst(const std::vector<uint32_t>& recnos) {
    QStringList names;
    for (uint32_t r : recnos) {
      cursor.goTo(r);
      names << cursor.text("LNAME") + " " + cursor.text("FNAME");
    }
    return names;
  }
};

}  // namespace utilities
