// What the designed-report tests share: a program folder with sysdata, an
// address file of named records (LNAME "R01", "R02", ..., with the memos
// and marks a test gives), and a report on it: a header text "HEAD", the
// last name in the detail band, a footer text "FOOT".
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <variant>

#include "data/address_file.h"
#include "data/apollo.h"
#include "labels/label_windows_test.h"
#include "layout/text_objects.h"
#include "platform/logging_canvas.h"
#include "platform/scripted_ui.h"
#include "reports/report_layout_file.h"

namespace reports {

// One text the canvas got: its page (from 1), its top (an object's text)
// or baseline (a memo line) in inches, and the text.
struct PrintedText {
  int page;
  double x;
  double y;
  QString text;
};

inline std::vector<PrintedText> reportPageTexts(const std::vector<platform::PageOps>& pages) {
  std::vector<PrintedText> out;
  for (size_t p = 0; p < pages.size(); ++p) {
    for (const platform::PageOp& op : pages[p]) {
      if (const auto* t = std::get_if<platform::TextInRectOp>(&op)) {
        out.push_back({int(p) + 1, t->topLeft.x(), t->topLeft.y(), t->text});
      } else if (const auto* l = std::get_if<platform::TextOp>(&op)) {
        out.push_back({int(p) + 1, l->start.x(), l->baseline, l->text});
      }
    }
  }
  return out;
}

// The texts of one page, in the order printed.
inline QStringList textsOnPage(const std::vector<PrintedText>& texts, int page) {
  QStringList out;
  for (const PrintedText& t : texts)
    if (t.page == page) out << t.text;
  return out;
}

struct TestRecord {
  QString memo;
  QString prefix;
  bool isdel = false;
};

class ReportFileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + "/";
    ASSERT_TRUE(QDir(folder).mkpath("sysdata"));
    data::configureAddressCursor(cursor, &tagId);
    report.connect(&cursor, &engine);
    report.vars = ReportVars::newReport(96);
    auto head = std::make_unique<layout::TGPLabel>();
    head->setCaption("HEAD");
    report.header().placeObject(std::move(head), {0, 0, 100, 20});
    auto field = std::make_unique<layout::TGPDLabel>();
    field->setDataFieldName("LNAME");
    field->setDataFieldDescript("Last Name");
    report.detail().placeObject(std::move(field), {0, 0, 150, 20});
    auto foot = std::make_unique<layout::TGPLabel>();
    foot->setCaption("FOOT");
    report.footer().placeObject(std::move(foot), {0, 0, 100, 20});
  }

  void makeFile(const std::vector<TestRecord>& records) {
    cursor.close();
    const QString path = folder + "ADD" + QString::number(++files) + ".DBF";
    bool valid = false;
    ASSERT_TRUE(addressFiles.createAddressFile(path, cursor, engine, {}));
    ASSERT_TRUE(addressFiles.openQpwFile(path, cursor, engine, &valid));
    for (size_t i = 0; i < records.size(); ++i) {
      ASSERT_TRUE(cursor.append());
      ASSERT_TRUE(cursor.setText("LNAME", QString("R%1").arg(i + 1, 2, 10, QChar('0'))));
      ASSERT_TRUE(cursor.setText("PREFIX", records[i].prefix));
      ASSERT_TRUE(cursor.setLogical("ISDEL", records[i].isdel));
      if (!records[i].memo.isEmpty()) ASSERT_TRUE(cursor.setMemo("MEMO", records[i].memo));
      ASSERT_TRUE(cursor.post());
    }
    ASSERT_TRUE(engine.setOrder(0));
    cursor.first();
    addressPath = path;
  }
  void makeFile(int n) { makeFile(std::vector<TestRecord>(size_t(n))); }

  // The report's bands: heights in pixels at 96 an inch, 0 for a band not
  // used.
  void useBands(int header, int detail, bool memo, int footer) {
    ReportVars& v = report.vars;
    v.useHeader = header > 0;
    v.headerHeight = header;
    v.useDetail = detail > 0;
    v.detailHeight = detail;
    v.useMemo = memo;
    v.useFooter = footer > 0;
    v.footerHeight = footer;
  }

  // The report saved as a layout file in sysdata.
  QString saveReport(const QString& name = "BIN00001.R") {
    const QString path = folder + "sysdata/" + name;
    QString error;
    EXPECT_TRUE(report.save(path, 96, &error)) << error.toStdString();
    return path;
  }

  QTemporaryDir dir;
  QString folder;
  QString tagId = "TAG1";
  QString addressPath;
  platform::ScriptedUi ui;
  data::RecordCursor cursor;
  data::Apollo engine{&cursor};
  data::AddressFiles addressFiles{ui};
  ReportDesign report;
  int files = 0;
};

}  // namespace reports
