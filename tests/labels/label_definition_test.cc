// Sheet geometry and paper codes of label definitions, and a definition's
// trip through a LABEL.DBF record.
#include "labels/label_definition.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/system_tables.h"
#include "platform/scripted_ui.h"

namespace labels {
namespace {

TEST(LabelGeometry, MidExtrasMoveTheRightColumnsAndLowerRows) {
  LabelDefinition def = newLabelDefinition();  // 3 across, 10 down
  def.midExtraX = 0.25;
  def.midExtraY = 0.5;
  // With midExtraX 0.25 and midExtraY 0.5, columns from across / 2 and rows from down / 2 onward
  // shift; the pitches are 2.765 and 1.01. Example: cell 15 is row 5, column 0, so y = 0.5 + 5 ×
  // 1.01 + 0.5 = 5.55.
  struct Case {
    int index;
    double x, y;
  } cases[] = {
      {0, 0.188, 0.5},                 // no gap before the first column
      {1, 0.188 + 2.765 + 0.25, 0.5},  // 3 div 2 = 1: columns 1 and 2 move
      {2, 0.188 + 2 * 2.765 + 0.25, 0.5},
      {12, 0.188, 0.5 + 4 * 1.01},        // row 4 is above the half-way row
      {15, 0.188, 0.5 + 5 * 1.01 + 0.5},  // rows 5 to 9 move down
      {29, 0.188 + 2 * 2.765 + 0.25, 0.5 + 9 * 1.01 + 0.5},
  };
  for (const Case& c : cases) {
    QPointF p = cellOrigin(def, c.index);
    EXPECT_NEAR(p.x(), c.x, 1e-5) << c.index;
    EXPECT_NEAR(p.y(), c.y, 1e-5) << c.index;
  }
  EXPECT_EQ(cellCount(def), 30);
  // A cell is the label's width of 2.625 inches, not the pitch.
  EXPECT_NEAR(cellRect(def, 4).width(), 2.625, 1e-6);

  def.across = 1;  // 0 >= 1 div 2: a single column takes the gap too
  EXPECT_NEAR(cellOrigin(def, 0, 0).x(), 0.188 + 0.25, 1e-5);
  def.midExtraX = 0;
  EXPECT_NEAR(cellOrigin(def, 0, 0).x(), 0.188, 1e-5);
}

TEST(LabelGeometry, PaperCodes) {
  EXPECT_EQ(paperCodes().size(), 7u);
  // Only the upper-case landscape codes count, so "ltrl" and an empty code are not landscape.
  for (QString code : {"LTRL", "A4L", "USERL"})
    EXPECT_TRUE(isLandscapePaper(code)) << code.toStdString();
  for (QString code : {"LTR", "A4", "A5", "USERP", "", "ltrl"})
    EXPECT_FALSE(isLandscapePaper(code));
  // A landscape code asks for the same paper as its portrait one, trailing spaces are ignored, and
  // a code outside the list, such as LEGAL, becomes a custom request.
  EXPECT_EQ(paperRequest("A4L"), PaperRequest::kA4);
  EXPECT_EQ(paperRequest("LTR  "), PaperRequest::kLetter);
  EXPECT_EQ(paperRequest("LEGAL"), PaperRequest::kCustom);
  EXPECT_EQ(findPaperCode("A5")->entry, "A5 (148 x 210mm)");
}

TEST(LabelDefinitionRecord, WritesAndReadsEveryColumn) {
  QTemporaryDir dir;
  platform::ScriptedUi ui;
  data::RecordCursor cursor;
  data::Apollo engine{&cursor};
  ASSERT_TRUE(data::SystemTables(dir.path(), ui).openLabelTable(cursor, engine));
  LabelDefinition def = newLabelDefinition();
  def.description = "Club mailing";
  def.midExtraX = 0.125;
  def.art = "AV5160";
  def.binary = "BIN00003.L";
  // One record written with every column set and read back must compare equal to def.
  ASSERT_TRUE(cursor.append());
  ASSERT_TRUE(writeLabelDefinition(cursor, def));
  ASSERT_TRUE(cursor.post());
  cursor.first();
  EXPECT_EQ(readLabelDefinition(cursor), def);

  LabelDefinition user = def;
  // makeUserDefined marks the definition USER and clears its template description and art;
  // takeTemplate then fills the template description from def's description and takes binary and
  // art along.
  makeUserDefined(user);
  EXPECT_EQ(user.manufacturer, "USER");
  EXPECT_TRUE(user.templateDescription.isEmpty() && user.art.isEmpty());
  LabelDefinition picked = user;
  takeTemplate(picked, def);
  EXPECT_EQ(picked.templateDescription, "Club mailing");
  EXPECT_EQ(picked.binary, "BIN00003.L");
  EXPECT_EQ(picked.art, "AV5160");
}

}  // namespace
}  // namespace labels
