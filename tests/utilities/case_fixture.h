// A small address file for the case conversion tests: four records, the
// third flagged deleted, names and cities in small letters.
#pragma once

#include <gtest/gtest.h>

#include "data/address_file.h"
#include "data/apollo.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace utilities {

class CaseFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data::configureAddressCursor(cursor, &tagId);
    makeFile("ADD0001.DBF");
  }
  void makeFile(const char* name) {
    cursor.close();
    const QString file = QString::fromStdString(dir.file(name));
    ASSERT_TRUE(files.createAddressFile(file, cursor, engine, {}));
    ASSERT_TRUE(files.openTableFile(file, cursor));
    // Record 3 is flagged deleted, as the main window's Delete leaves it.
    const char* names[][3] = {
        {"jones", "ann", "F"}, {"smith", "bob", "F"}, {"gone", "gus", "T"}, {"brown", "cy", "F"}};
    for (const auto& n : names) {
      ASSERT_TRUE(cursor.append());
      ASSERT_TRUE(cursor.setText("LNAME", n[0]));
      ASSERT_TRUE(cursor.setText("FNAME", n[1]));
      ASSERT_TRUE(cursor.setText("CITY", "new york"));
      ASSERT_TRUE(cursor.setLogical("ISDEL", n[2][0] == 'T'));
      ASSERT_TRUE(cursor.post());
    }
  }
  QStringList column(const char* field) {
    QStringList values;
    const uint32_t here = cursor.recNo();
    for (uint32_t r = 1; r <= 4; ++r) {
      cursor.goTo(r);
      values << cursor.text(field);
    }
    cursor.goTo(here);
    return values;
  }

  xbase::testing::TestDir dir;
  platform::ScriptedUi ui;
  QString tagId = "TAG1";
  data::RecordCursor cursor;
  data::Apollo engine{&cursor};
  data::AddressFiles files{ui};
};

}  // namespace utilities
