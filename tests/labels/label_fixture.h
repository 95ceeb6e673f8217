// What the label tests share: a program folder with sysdata, an address
// file of named records (LNAME "R01", "R02", ... with the ZIP codes a test
// gives), a label design connected to it holding one "Last Name" field at
// the label's corner, and the labels a canvas received, read back.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <variant>

#include "data/address_file.h"
#include "data/apollo.h"
#include "layout/design.h"
#include "layout/text_objects.h"
#include "platform/logging_canvas.h"
#include "platform/scripted_ui.h"

namespace labels {

// One text the canvas got: its page (from 1), top-left corner in inches.
struct Placed {
  int page;
  double x;
  double y;
  QString text;
};

inline std::vector<Placed> placedTexts(const std::vector<platform::PageOps>& pages) {
  std::vector<Placed> out;
  for (size_t p = 0; p < pages.size(); ++p) {
    for (const platform::PageOp& op : pages[p]) {
      if (const auto* t = std::get_if<platform::TextInRectOp>(&op)) {
        out.push_back({int(p) + 1, t->topLeft.x(), t->topLeft.y(), t->text});
      }
    }
  }
  return out;
}

class LabelFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + "/";
    ASSERT_TRUE(QDir(folder).mkpath("sysdata"));
    data::configureAddressCursor(cursor, &tagId);
    design = std::make_unique<layout::Design>();
    design->DataSet = &cursor;
    design->EngineTable = &engine;
    auto field = std::make_unique<layout::TGPDLabel>();
    field->setDataFieldName("LNAME");
    field->setDataFieldDescript("Last Name");
    design->placeObject(std::move(field), {0, 0, 150, 20});
  }

  // The address file with one record per ZIP code, named R01, R02, ...;
  // marked "deleted" ones carry ISDEL.
  void makeFile(const QStringList& zips, const QList<int>& isdel = {}) {
    cursor.close();
    const QString path = folder + "ADD" + QString::number(++files) + ".DBF";
    bool valid = false;
    ASSERT_TRUE(addressFiles.createAddressFile(path, cursor, engine, {}));
    ASSERT_TRUE(addressFiles.openQpwFile(path, cursor, engine, &valid));
    for (int i = 0; i < zips.size(); ++i) {
      ASSERT_TRUE(cursor.append());
      ASSERT_TRUE(cursor.setText("LNAME", QString("R%1").arg(i + 1, 2, 10, QChar('0'))));
      ASSERT_TRUE(cursor.setText("ZIP", zips[i]));
      ASSERT_TRUE(cursor.setLogical("ISDEL", isdel.contains(i + 1)));
      ASSERT_TRUE(cursor.post());
    }
    ASSERT_TRUE(engine.setOrder(0));
    cursor.first();
  }
  void makeFile(int n) {
    QStringList zips;
    for (int i = 0; i < n; ++i) zips << "10001";
    makeFile(zips);
  }

  // The design saved as a definition's layout file.
  QString saveLayout(const QString& name = "BIN00001.L") {
    const QString path = folder + "sysdata/" + name;
    QString error;
    EXPECT_TRUE(design->save(path, &error)) << error.toStdString();
    return path;
  }

  QTemporaryDir dir;
  QString folder;
  QString tagId = "TAG1";
  platform::ScriptedUi ui;
  data::RecordCursor cursor;
  data::Apollo engine{&cursor};
  data::AddressFiles addressFiles{ui};
  std::unique_ptr<layout::Design> design;
  int files = 0;
};

}  // namespace labels
