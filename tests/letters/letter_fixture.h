// What the letter tests share: a program folder with sysdata, an address
// file of named records (FNAME "Ann", "Bob", ... LNAME "R01", "R02", ...,
// some of them flagged deleted), and letters made of plain paragraphs.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/record_cursor.h"
#include "platform/scripted_ui.h"

namespace letters {

// A letter of the given pages, each a paragraph; every page after the
// first starts with a page break.
inline void makeLetter(QTextDocument& doc, const QStringList& pages) {
  doc.clear();
  QTextCursor c(&doc);
  for (int i = 0; i < pages.size(); ++i) {
    if (i > 0) {
      QTextBlockFormat f;
      f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      c.insertBlock(f);
    }
    c.insertText(pages[i]);
  }
}

class LetterFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + "/";
    ASSERT_TRUE(QDir(folder).mkpath("sysdata"));
    data::configureAddressCursor(cursor, &tagId);
  }

  // One record per first name; the 1-based numbers in isdel carry ISDEL.
  void makeFile(const QStringList& firstNames, const QList<int>& isdel = {}) {
    cursor.close();
    const QString path = folder + "ADD" + QString::number(++files) + ".DBF";
    bool valid = false;
    ASSERT_TRUE(addressFiles.createAddressFile(path, cursor, engine, {}));
    ASSERT_TRUE(addressFiles.openQpwFile(path, cursor, engine, &valid));
    for (int i = 0; i < firstNames.size(); ++i) {
      ASSERT_TRUE(cursor.append());
      ASSERT_TRUE(cursor.setText("FNAME", firstNames[i]));
      ASSERT_TRUE(cursor.setText("LNAME", QString("R%1").arg(i + 1, 2, 10, QChar('0'))));
      ASSERT_TRUE(cursor.setLogical("ISDEL", isdel.contains(i + 1)));
      ASSERT_TRUE(cursor.post());
    }
    ASSERT_TRUE(engine.setOrder(0));
    cursor.first();
  }

  QTemporaryDir dir;
  QString folder;
  QString tagId = "TAG1";
  platform::ScriptedUi ui;
  data::RecordCursor cursor;
  data::Apollo engine{&cursor};
  data::AddressFiles addressFiles{ui};
  int files = 0;
};

}  // namespace letters
