// The stored letters in LETTER.DBF: the stored form of the RTF, clone and
// delete with their questions, descriptions cut to the column, and letters
// stored by other tools with 8-bit text in the RTF's own code page.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTextDocument>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "data/system_tables.h"
#include "letters/letter_rtf.h"
#include "letters/letter_store.h"
#include "platform/scripted_ui.h"

namespace letters {
namespace {

// LF is turned into CR LF first, and then a blank is added when the total length divides by 4. The
// blank goes before a final CR LF, or at the very end otherwise. "{\\rtf}\r\n" is 6 + 2 = 8 and
// gets the blank; the fourth case becomes 15 and does not. The empty input, length 0, stays empty.
TEST(StoredLetterText, BlankAfterTheLastLineOnlyWhenTheLengthDividesByFour) {
  struct Case {
    QByteArray rtf;
    QByteArray stored;
  } cases[] = {
      {"{\\rtf1 abcd}", "{\\rtf1 abcd} "},             // 12 characters
      {"{\\rtf1 abc}", "{\\rtf1 abc}"},                // 11
      {"{\\rtf}\r\n", "{\\rtf} \r\n"},                 // 6 and CR LF
      {"{\\rtf1\n\\par}\n", "{\\rtf1\r\n\\par}\r\n"},  // 15 once LF is CR LF
      {"{\\rtf1\n\\pa}", "{\\rtf1\r\n\\pa} "},         // 12 once LF is CR LF
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(storedLetterText(c.rtf), c.stored) << c.rtf.constData();
}

// "Clone of " is 9 characters, and the result is cut to 50, so 42 x's keep only 41.
TEST(CloneLetterDescription, CutToTheColumn) {
  EXPECT_EQ(cloneLetterDescription("Invoice"), "Clone of Invoice");
  const QString long42 = QString(42, 'x');
  EXPECT_EQ(cloneLetterDescription(long42).size(), 50);
  EXPECT_EQ(cloneLetterDescription(long42), "Clone of " + QString(41, 'x'));
}

class LetterStoreTest : public ::testing::Test {
 protected:
  // Each test opens the letter table in a new sysdata folder under the temporary directory.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("sysdata"));
    data::SystemTables tables(dir.path() + "/sysdata/", ui);
    ASSERT_TRUE(tables.openLetterTable(cursor, engine));
    cursor.first();
  }
  // Counting walks the cursor to eof, so tests call cursor.first() again before reading the
  // current row.
  int rows() {
    int n = 0;
    for (cursor.first(); !cursor.eof(); cursor.next()) ++n;
    return n;
  }

  QTemporaryDir dir;
  platform::ScriptedUi ui;
  data::RecordCursor cursor;
  data::Apollo engine{&cursor};
  LetterStore store{cursor, ui};
};

// store(true, …) appends a row, and store(false, …) rewrites the current one, so the row count
// stays 1. A 60-character description is cut to 50. rtf() returns the stored form, which is why
// the 12-character text gains a blank.
TEST_F(LetterStoreTest, StoresAndChangesLetters) {
  EXPECT_FALSE(store.hasRow());
  ASSERT_TRUE(store.store(true, "Invoice", "{\\rtf1 abcd}"));
  EXPECT_TRUE(store.hasRow());
  EXPECT_EQ(store.description(), "Invoice");
  EXPECT_EQ(store.rtf(), "{\\rtf1 abcd} ");
  ASSERT_TRUE(store.store(false, QString(60, 'd'), "{\\rtf1 abc}"));
  EXPECT_EQ(rows(), 1);
  cursor.first();
  EXPECT_EQ(store.description(), QString(50, 'd'));
  EXPECT_EQ(store.rtf(), "{\\rtf1 abc}");
}

// Clone asks first. No returns false and adds no row; Yes adds a row that becomes current, with
// "Clone of" before the description and the same RTF bytes.
TEST_F(LetterStoreTest, CloneAsksAndCopiesTheBody) {
  ASSERT_TRUE(store.store(true, "Invoice", "{\\rtf1 Dear [First],}"));
  const QByteArray body = store.rtf();
  ui.answers = {false};
  EXPECT_FALSE(store.clone());
  EXPECT_EQ(rows(), 1);
  cursor.first();
  ui.answers = {true};
  ASSERT_TRUE(store.clone());
  EXPECT_EQ(ui.shown.last().text, "Clone \"Invoice\"?");
  EXPECT_EQ(ui.shown.last().caption, "CLONE");
  EXPECT_EQ(store.description(), "Clone of Invoice");
  EXPECT_EQ(store.rtf(), body);
  EXPECT_EQ(rows(), 2);
}

// Delete names the current row's description in quotes. No keeps both rows; Yes removes the
// current (first) row, which leaves the other.
TEST_F(LetterStoreTest, DeleteAsksFirst) {
  ASSERT_TRUE(store.store(true, "A", "{\\rtf1 a}"));
  ASSERT_TRUE(store.store(true, "B", "{\\rtf1 b}"));
  ui.answers = {false};
  EXPECT_FALSE(store.remove());
  EXPECT_EQ(rows(), 2);
  cursor.first();
  const QString first = store.description();
  ui.answers = {true};
  ASSERT_TRUE(store.remove());
  EXPECT_EQ(ui.shown.last().text, "Delete \"" + first + "\"?");
  EXPECT_EQ(ui.shown.last().caption, "DELETE");
  EXPECT_EQ(rows(), 1);
  cursor.first();
  EXPECT_NE(store.description(), first);
}

// rtf() hands back the raw 8-bit bytes, and loadLetter decodes them in the code page named by
// \ansicpg, or in Windows-1252 when there is none. The third case reads the same kind of bytes as
// code page 1251.
TEST_F(LetterStoreTest, EightBitTextOfOtherToolsReadsInTheRtfsCodePage) {
  struct Case {
    QString memo;  // the memo's text; the table keeps it as Windows-1252 bytes
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"{\\rtf1\\ansi\\ansicpg1252 \u201cSale\u201d \u20ac5 \u2013 now}",
       "{\\rtf1\\ansi\\ansicpg1252 \x93Sale\x94 \x80"
       "5 \x96 now}",
       "\u201cSale\u201d \u20ac5 \u2013 now"},
      // No \\ansicpg: Windows-1252.
      {"{\\rtf1\\ansi \u201cA\u201d}",
       "{\\rtf1\\ansi \x93"
       "A\x94}",
       "\u201cA\u201d"},
      // The same bytes in the code page the RTF names.
      {"{\\rtf1\\ansi\\ansicpg1251 \u00cf\u00f0\u00e8}", "{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8}",
       "\u041f\u0440\u0438"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(cursor.append());
    ASSERT_TRUE(cursor.setText("DESCRIPT", "Other"));
    ASSERT_TRUE(cursor.setMemo("RTF", c.memo));
    ASSERT_TRUE(cursor.post());
    EXPECT_EQ(store.rtf(), c.bytes) << c.text.toStdString();
    QTextDocument doc;
    platform::PageLayout page;
    ASSERT_TRUE(loadLetter(store.rtf(), doc, &page));
    EXPECT_EQ(doc.toPlainText(), c.text);

    // A clone keeps the bytes (and the stored form's blank, if any).
    ui.answers = {true};
    // The clone's bytes equal storedLetterText of the original bytes, so the blank is added only
    // where the length rule calls for it.
    ASSERT_TRUE(store.clone());
    EXPECT_EQ(store.rtf(), storedLetterText(c.bytes)) << c.text.toStdString();
    QTextDocument copy;
    ASSERT_TRUE(loadLetter(store.rtf(), copy, &page));
    EXPECT_EQ(copy.toPlainText(), c.text);
  }
}

}  // namespace
}  // namespace letters
