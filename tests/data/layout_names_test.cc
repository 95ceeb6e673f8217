/*
 * Tests the rules for layout file names: which strings count as one, how a name is found in a
 * folder whatever its letter case, and how the next free name of a kind is chosen. The last two
 * tests write real files into a TestDir folder, so their results come from what is on disk. A name
 * found in the folder is returned as it is spelled there. A name with a path part is refused.
 */
#include "data/layout_names.h"

#include <gtest/gtest.h>

#include <QDir>

#include "support/test_dir.h"

namespace data {
namespace {

using xbase::testing::TestDir;
using xbase::testing::writeFile;

// A name is accepted when it is "BIN", five ASCII digits, a dot and one of L, E or R, in any case.
// Trailing spaces may follow it. Leading blanks, a trailing tab, four or six digits, another kind
// letter or a path part make it fail.
TEST(LayoutNames, OnlyBinFiveDigitsAndAKindAreLayoutFileNames) {
  struct Case {
    QString name;
    bool ok;
  } cases[] = {
      {"BIN00001.L", true},
      {"bin12345.e", true},
      {"Bin99999.R", true},
      {"BIN00000.L", true},
      {"BIN00001.L  ", true},  // padded as stored in a C 12 field
      {"", false},
      {"BIN0001.L", false},
      {"BIN000001.L", false},
      {"BIN00001.X", false},
      {"BIN00001.LX", false},
      {"BIN00001L", false},
      {"BIN0000A.L", false},
      {"BIN0000\u0661.L", false},  // a digit, but not an ASCII one
      {" BIN00001.L", false},
      {"BIN00001.L\t", false},
      {"../BIN00001.L", false},
      {"/etc/BIN00001.L", false},
      {"..", false},
      {"LABEL.DBF", false},
      {"BIN00001.L/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isLayoutFileName(c.name), c.ok) << c.name.toStdString();
}

// Both "BIN00003.E" and "Bin00003.e" exist here, and asking for "Bin00003.e" returns that exact
// spelling. When nothing matches, as with BIN00009.R, the asked name is simply joined to the
// folder. A path part or an extra suffix gives an empty string.
TEST(LayoutNames, PathFindsTheFileWhateverItsCase) {
  TestDir dir;
  QString folder = QString::fromStdString(dir.path());
  writeFile(dir.file("bin00002.l"), "x");
  writeFile(dir.file("BIN00003.E"), "x");
  writeFile(dir.file("Bin00003.e"), "x");
  EXPECT_EQ(layoutFilePath(folder, "BIN00002.L"), folder + "/bin00002.l");
  EXPECT_EQ(layoutFilePath(folder, "BIN00002.L   "), folder + "/bin00002.l");
  EXPECT_EQ(layoutFilePath(folder, "Bin00003.e"), folder + "/Bin00003.e");
  EXPECT_EQ(layoutFilePath(folder, "BIN00009.R"), folder + "/BIN00009.R");
  EXPECT_EQ(layoutFilePath(folder, "../bin00002.l"), "");
  EXPECT_EQ(layoutFilePath(folder, "bin00002.l.bak"), "");
}

TEST(LayoutNames, NextNameIsTheFirstFreeOneOfItsKind) {
  TestDir dir;
  QString folder = QString::fromStdString(dir.path());
  EXPECT_EQ(nextLayoutFileName(folder, 'L'), "BIN00001.L");
  writeFile(dir.file("bin00001.l"), "x");
  writeFile(dir.file("BIN00002.L"), "x");
  writeFile(dir.file("BIN00004.L"), "x");
  writeFile(dir.file("BIN00001.E"), "x");
  QDir(folder).mkdir("BIN00001.R");  // a folder takes the name too
  // With 1, 2 and 4 taken for L, the first gap is 3. E has only 1 taken, so it gets 2. R's 1 is a
  // folder and still counts, so R also gets 2.
  EXPECT_EQ(nextLayoutFileName(folder, 'L'), "BIN00003.L");
  EXPECT_EQ(nextLayoutFileName(folder, 'l'), "BIN00003.L");
  EXPECT_EQ(nextLayoutFileName(folder, 'E'), "BIN00002.E");
  EXPECT_EQ(nextLayoutFileName(folder, 'R'), "BIN00002.R");
  // An unknown kind gives an empty string. A folder that does not exist counts as empty, so it
  // starts at 1.
  EXPECT_EQ(nextLayoutFileName(folder, 'X'), "");
  EXPECT_EQ(nextLayoutFileName(folder + "/missing", 'L'), "BIN00001.L");
}

}  // namespace
}  // namespace data
