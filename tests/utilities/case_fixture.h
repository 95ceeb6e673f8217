// A small address file for the utilities' tests: four records, the third
// flagged deleted, names and cities in small letters; and the showing and
// clicking of their windows.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

#include "data/address_file.h"
#include "data/apollo.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"
#include "support/whats_this.h"

namespace utilities {

using testsupport::Described;
using testsupport::expectEveryControlDescribed;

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
  // Shown and laid out, so that clicks land on the controls.
  static void show(QWidget& d) {
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  }
  static void click(QWidget& d, const char* name) {
    QAbstractButton* b = d.findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    // Boxes and radio buttons answer only on their mark and text, which
    // sit at the left of a box the layout may have widened.
    const bool left = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
    QTest::mouseClick(b, Qt::LeftButton, {},
                      left ? QPoint(6, b->height() / 2) : b->rect().center());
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
