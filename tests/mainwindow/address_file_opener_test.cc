// Opening an address file without a window: the recently used list, and a
// missing index that the user declines or lets rebuild.
#include "mainwindow/address_file_opener.h"

#include <gtest/gtest.h>

#include <QFile>

#include "data/settings.h"
#include "mainwindow/mru_list.h"
#include "mainwindow/record_logic_test.h"

namespace mainwindow {
namespace {

// Adds one record with LNAME Adams and closes the cursor, so every open starts from a closed file.
class AddressFileOpenerTest : public RecordLogicTest {
 protected:
  AddressFileOpenerTest()
      : path(QString::fromStdString(dir.file("ADDR.DBF"))),
        settings(QString::fromStdString(dir.file("QUILLP.ini"))) {
    add({"LNAME=Adams"});
    cursor.close();
  }
  bool open(const QString& file, bool* valid) {
    // The rebuild callback counts its calls and builds the address tags index. It runs only when
    // the user agrees to rebuild.
    AddressFileOpener opener(cursor, apollo, ui, settings, [this] {
      ++rebuilds;
      EXPECT_TRUE(data::AddressFiles(ui).buildAddressTags(cursor, apollo));
    });
    return opener.open(file, valid);
  }

  QString path;
  data::Settings settings;
  int rebuilds = 0;
};

TEST_F(AddressFileOpenerTest, AFileThatOpensEntersTheRecentlyUsedList) {
  bool valid = true;
  const QString none = QString::fromStdString(dir.file("NONE.DBF"));
  // A missing file returns false, shows the not-found message, sets valid to false and leaves the
  // recently used list empty.
  EXPECT_FALSE(open(none, &valid));
  EXPECT_EQ(ui.infoTexts(), QStringList{"File " + none + " not found"});
  ui.clear();
  EXPECT_FALSE(valid);
  EXPECT_FALSE(cursor.isOpen());
  EXPECT_TRUE(getMruList(settings).isEmpty());

  // A file that opens sets valid, leaves the cursor open, enters the recently used list and shows
  // no message.
  EXPECT_TRUE(open(path, &valid));
  EXPECT_TRUE(valid);
  EXPECT_TRUE(cursor.isOpen());
  EXPECT_EQ(getMruList(settings), QStringList{path});
  EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(AddressFileOpenerTest, AMissingIndexIsRebuiltOrTheFileClosed) {
  ASSERT_TRUE(QFile::remove(QString::fromStdString(dir.file("ADDR.CDX"))));
  bool valid = true;
  ui.answers = {false};
  // Declining the rebuild still returns true because the file was found. valid is false, the file
  // is closed and no rebuild runs.
  EXPECT_TRUE(open(path, &valid));
  EXPECT_EQ(ui.lastText(),
            "The index file for " + path + "\r\nis missing or invalid. Rebuild now?");
  EXPECT_EQ(ui.shown.last().caption, "Warning");
  EXPECT_FALSE(valid);
  EXPECT_FALSE(cursor.isOpen());
  EXPECT_EQ(rebuilds, 0);
  EXPECT_EQ(getMruList(settings), QStringList{path});  // to come back and rebuild

  ui.answers = {true};
  // Accepting runs the rebuild once, and the file opens with its record readable.
  EXPECT_TRUE(open(path, &valid));
  EXPECT_EQ(rebuilds, 1);
  EXPECT_TRUE(valid);
  EXPECT_TRUE(cursor.isOpen());
  cursor.first();
  EXPECT_EQ(cursor.text("LNAME"), "Adams");
}

}  // namespace
}  // namespace mainwindow
