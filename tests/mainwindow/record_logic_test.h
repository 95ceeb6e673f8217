// The fixture of the tests of the main window's record logic without a
// window: an address file of its own, opened as the window opens it (deleted
// records hidden, last-name order), and the scripted platform::Ui.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/filter_values.h"
#include "data/record_cursor.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace mainwindow {

class RecordLogicTest : public ::testing::Test {
 protected:
  RecordLogicTest() : cursor(&env), apollo(&cursor) {
    data::configureAddressCursor(cursor, &tagId);
    const QString path = QString::fromStdString(dir.file("ADDR.DBF"));
    {
      data::RecordCursor maker;
      data::Apollo engine(&maker);
      QString tag;
      data::configureAddressCursor(maker, &tag);
      EXPECT_TRUE(data::AddressFiles(ui).createAddressFile(path, maker, engine, {}));
    }
    bool indexValid = false;
    EXPECT_TRUE(data::AddressFiles(ui).openQpwFile(path, cursor, apollo, &indexValid));
    EXPECT_TRUE(indexValid);
    apollo.setDeleted(true);
    EXPECT_TRUE(apollo.setOrder("LNAME"));
  }

  // Appends a record with "FIELD=value" pairs and stays on it.
  void add(const QStringList& values) {
    ASSERT_TRUE(cursor.insert());
    for (const QString& v : values) {
      const int eq = v.indexOf('=');
      ASSERT_TRUE(cursor.setText(v.left(eq), v.mid(eq + 1)));
    }
    ASSERT_TRUE(cursor.setLogical("ISDEL", false));
    ASSERT_TRUE(cursor.post());
  }
  // Moves to the record whose last name is last.
  void goToLast(const QString& last) {
    for (cursor.first(); !cursor.eof(); cursor.next())
      if (cursor.text("LNAME") == last) return;
    ADD_FAILURE() << "no record " << last.toStdString();
  }

  xbase::testing::TestDir dir;
  platform::ScriptedUi ui;
  data::EngineSettings env;
  QString tagId = "T1";
  data::RecordCursor cursor;
  data::Apollo apollo;
  data::Filter filter;
};

}  // namespace mainwindow
