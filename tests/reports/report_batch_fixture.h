// What the tests of the report commands of quillpost-batch share: a program
// folder set up as a first run sets it up, an address file of given rows in
// its DATA folder, the command run as a script runs it, and the words of
// the PDF it wrote.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/program_folder.h"
#include "labels/pdf_words.h"
#include "platform/scripted_ui.h"
#include "reports/report_fixture.h"
#include "support/batch_run.h"

namespace reports {

using labels::PdfWord;

class ReportBatchTest : public ::testing::Test {
 protected:
  testsupport::BatchRun batch(const QStringList& args) {
    return testsupport::runBatch(home.path(), args);
  }

  // DATA/name in the program folder with these rows in record order.
  void makeAddressFile(const QString& name, const QList<Row>& rows) {
    // A run on a file that is not there sets the program folder up.
    if (!QFileInfo::exists(home.filePath("sysdata")))
      ASSERT_EQ(batch({"zipcount", "--file", "NOSUCH.DBF", "--csv", "x"}).exitCode, 1);
    platform::ScriptedUi ui;
    QString tagId;
    data::RecordCursor cursor;
    data::configureAddressCursor(cursor, &tagId);
    data::Apollo engine(&cursor);
    data::AddressFiles files(ui);
    const QString path = data::findFileNoCase(home.path(), "DATA") + "/" + name;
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
  }

  std::vector<PdfWord> words() { return labels::pdfWords(pdf); }

  QTemporaryDir home;
  QString pdf = home.filePath("out.pdf");
};

}  // namespace reports
