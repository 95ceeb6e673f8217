// What the report tests share: an address file made of rows of field
// values in a temporary folder, opened as the main window opens it (records
// marked ISDEL hidden by the view "NOT ISDEL"), and the texts a logging
// canvas received, read back with their pages and positions.
#pragma once

#include <gtest/gtest.h>

#include <QMap>
#include <QTemporaryDir>
#include <variant>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/record_cursor.h"
// PrintTo for texts, clickButton and ModalSteps: the window tests' helpers.
#include "labels/label_windows_test.h"
#include "platform/logging_canvas.h"
#include "platform/scripted_ui.h"

namespace reports {

using Row = QMap<QString, QString>;  // field name to value; "ISDEL" "T" marks it

class AddressFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    data::configureAddressCursor(cursor, &tagId);
  }

  // The address file ADDn.DBF of these rows in record order, opened with
  // the view "NOT ISDEL", on its first record in record order.
  void makeFile(const QList<Row>& rows) {
    cursor.close();
    data::AddressFiles files(ui);
    const QString path = dir.filePath(QStringLiteral("ADD%1.DBF").arg(++files_));
    bool valid = false;
    ASSERT_TRUE(files.createAddressFile(path, cursor, engine, {}));
    ASSERT_TRUE(files.openQpwFile(path, cursor, engine, &valid));
    for (const Row& row : rows) {
      ASSERT_TRUE(cursor.append());
      for (auto it = row.begin(); it != row.end(); ++it) {
        if (it.key() == "ISDEL") {
          ASSERT_TRUE(cursor.setLogical("ISDEL", it.value() == "T"));
        } else if (it.key() == "MEMO") {
          ASSERT_TRUE(cursor.setMemo("MEMO", it.value()));
        } else {
          ASSERT_TRUE(cursor.setText(it.key(), it.value())) << it.key().toStdString();
        }
      }
      ASSERT_TRUE(cursor.post());
    }
    ASSERT_TRUE(engine.query("NOT ISDEL"));
    ASSERT_TRUE(engine.setOrder(0));
    cursor.first();
  }

  QTemporaryDir dir;
  QString tagId;
  platform::ScriptedUi ui;
  data::RecordCursor cursor;
  data::Apollo engine{&cursor};

 private:
  int files_ = 0;
};

// One text a canvas got: its page (from 1), where it starts (x) and its
// baseline or top (y), its alignment and its clip.
struct Printed {
  int page;
  double x;
  double y;
  QString text;
  platform::TextAlign align = platform::TextAlign::Left;
  bool bold = false;
  bool italic = false;
  QString font;
  double points = 0;
  QRectF clip;  // texts in a rectangle only
};

inline std::vector<Printed> printedTexts(const std::vector<platform::PageOps>& pages) {
  std::vector<Printed> out;
  for (size_t p = 0; p < pages.size(); ++p) {
    for (const platform::PageOp& op : pages[p]) {
      if (const auto* t = std::get_if<platform::TextOp>(&op)) {
        out.push_back({int(p) + 1, t->x, t->baseline, t->text, t->align, t->font.bold,
                       t->font.italic, t->font.name, t->font.points, QRectF()});
      } else if (const auto* r = std::get_if<platform::TextInRectOp>(&op)) {
        out.push_back({int(p) + 1, r->topLeft.x(), r->topLeft.y(), r->text,
                       platform::TextAlign::Left, r->font.bold, r->font.italic, r->font.name,
                       r->font.points, r->clip});
      }
    }
  }
  return out;
}

// The texts alone, page after page.
inline QStringList textsOf(const std::vector<Printed>& printed) {
  QStringList out;
  for (const Printed& p : printed) out << p.text;
  return out;
}

}  // namespace reports
