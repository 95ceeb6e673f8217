// The data layer as the windows use it, end to end: a first run sets up the
// program folder; an address file is created, opened, edited, filtered and
// counted; every system table opens; every settings key keeps its value.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "data/address_file.h"
#include "data/filter_values.h"
#include "data/first_run.h"
#include "data/new_file_widths.h"
#include "data/settings.h"
#include "data/system_tables.h"
#include "data/tag_id.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace data {
namespace {

using xbase::testing::TestDir;

// The steps run in one sequence because each one uses what the earlier ones left behind: the
// program folder, the stored tag id, the open indexed file, and the records as they were edited
// and deleted.
TEST(AddressDataFlow, FirstRunFileEditFilterAndSystemTables) {
  TestDir dir;
  const QString home = QString::fromStdString(dir.path()) + "/";
  QString error;
  // An empty temporary folder counts as new, so the first setup call copies the shipped system
  // data into it.
  ASSERT_TRUE(isNewProgramFolder(home));
  // setUpProgramFolder gets the folder and the parent of the shipped sysdata folder; on failure,
  // error holds a message that is streamed with the failed assertion.
  ASSERT_TRUE(setUpProgramFolder(home, QP_SHIPPED_SYSDATA "/..", &error)) << error.toStdString();
  EXPECT_TRUE(QFile::exists(home + "sysdata/CSZ.DBF"));
  EXPECT_TRUE(QFile::exists(home + "sysdata/LBLTPL.CDX"));

  // The user removes CSZ.DBF; a later start leaves it removed.
  Settings settings(home + "QUILLP.ini");
  platform::ScriptedUi quiet;
  // RunTagId loads the tag id through a scripted UI that gives no answers, and stores it under
  // Misc/GlobalTagId, as the next assertion checks; the same id marks a record below.
  const QString tagId = data::RunTagId(quiet).load(settings);
  ASSERT_EQ(settings.readString("Misc", "GlobalTagId"), tagId);
  ASSERT_TRUE(QFile::remove(home + "sysdata/CSZ.DBF"));
  // Once set up, the folder is no longer new, so the second setup call has to leave the removed
  // table missing.
  EXPECT_FALSE(isNewProgramFolder(home));
  ASSERT_TRUE(setUpProgramFolder(home, QP_SHIPPED_SYSDATA "/..", &error));
  EXPECT_FALSE(QFile::exists(home + "sysdata/CSZ.DBF"));

  // A new file with the widths the settings hold (ZIP=3 is out of range).
  ASSERT_TRUE(settings.writeInt("NewFileFieldLengths", "FieldZIP", 3));
  ASSERT_TRUE(settings.writeInt("NewFileFieldLengths", "FieldLNAME", 20));
  NewFileWidths widths = loadNewFileWidths(settings);
  platform::ScriptedUi ui;
  RecordCursor cursor;
  Apollo engine(&cursor);
  // configureAddressCursor takes the address of tagId, so tagId has to live as long as the cursor
  // does; here both last for the whole test.
  configureAddressCursor(cursor, &tagId);
  AddressFiles files(ui);
  // proposeNewFileName picks a name not already used in DATA, and the path adds the .DBF extension
  // to it.
  const QString file = home + "DATA/" + proposeNewFileName(home + "DATA") + ".DBF";
  ASSERT_TRUE(files.createAddressFile(file, cursor, engine, widths.byFieldName()));
  bool indexValid = false;
  // A file that was just created opens with its index reported valid.
  ASSERT_TRUE(files.openQpwFile(file, cursor, engine, &indexValid));
  ASSERT_TRUE(indexValid);
  EXPECT_EQ(cursor.field("ZIP")->width, 10);
  EXPECT_EQ(cursor.field("LNAME")->width, 20);
  engine.setDeleted(true);
  // With LNAME order set, seek takes the upper-cased last name, so "SMITH" finds the record stored
  // as Smith.
  ASSERT_TRUE(engine.setOrder("LNAME"));

  struct Person {
    const char* last;
    const char* first;
    const char* state;
    const char* codes;
  } people[] = {{"Jones", "Mary", "IL", "AC"},
                {"Johnson", "Al", "WI", "B"},
                {"Smith", "Jo", "IL", "C"},
                {"Jonas", "Ed", "NY", ""}};
  // Each person is appended, filled and posted in turn; ISDEL is written as false so that the
  // filter's !ISDEL clause keeps the record.
  for (const Person& p : people) {
    ASSERT_TRUE(cursor.append());
    ASSERT_TRUE(cursor.setText("LNAME", p.last));
    ASSERT_TRUE(cursor.setText("FNAME", p.first));
    ASSERT_TRUE(cursor.setText("STATE", p.state));
    ASSERT_TRUE(cursor.setText("CODES", p.codes));
    ASSERT_TRUE(cursor.setLogical("ISDEL", false));
    ASSERT_TRUE(cursor.post());
  }
  // Edit one, delete another as the record view does: the mark and ISDEL.
  ASSERT_TRUE(engine.seek("SMITH"));
  ASSERT_TRUE(cursor.edit());
  // Writing this run's tag id into TAG is what makes Smith the only match of the tagged-only
  // filter below.
  ASSERT_TRUE(cursor.setText("TAG", tagId));
  ASSERT_TRUE(cursor.post());
  ASSERT_TRUE(engine.seek("JONAS"));
  ASSERT_TRUE(cursor.edit());
  // A delete takes two steps, as in the record view: ISDEL is set and posted, then the record is
  // marked with deleteRecord.
  ASSERT_TRUE(cursor.setLogical("ISDEL", true));
  ASSERT_TRUE(cursor.post());
  ASSERT_TRUE(cursor.deleteRecord());

  Filter filter;
  filter.values.texts[kFilterLast] = "jo";
  EXPECT_EQ(filter.applyFilter(engine, ui, tagId), 2u);  // Jones, Johnson (Jonas deleted)
  // applyFilter sets the engine filter to the built criterion followed by ".and. !ISDEL".
  EXPECT_EQ(engine.dbFilter(), "UPPER(LNAME)=\"JO\".and. !ISDEL");
  cursor.first();
  // In LNAME order Johnson sorts before Jones, so first() lands on Johnson.
  EXPECT_EQ(cursor.text("LNAME"), "Johnson");

  // clearQueryVars empties the typed values, so the last-name text does not carry into the next
  // filter.
  filter.clearQueryVars();
  filter.values.taggedOnly = true;
  EXPECT_EQ(filter.applyFilter(engine, ui, tagId), 1u);
  cursor.first();
  EXPECT_EQ(cursor.text("LNAME"), "Smith");
  // Tagged reads true because this record's TAG holds the id given to configureAddressCursor.
  EXPECT_TRUE(cursor.logical("Tagged"));

  filter.clearQueryVars();
  filter.values.texts[kFilterLast] = "nobody";
  EXPECT_EQ(filter.applyFilter(engine, ui, tagId), 0u);
  // When no record matches, the filter is dropped and only !ISDEL is left, so the three records
  // not deleted stay visible and no message is shown.
  EXPECT_EQ(engine.dbFilter(), "!ISDEL");
  EXPECT_EQ(engine.queryRecCount(), 3u);
  EXPECT_TRUE(ui.shown.isEmpty());
  cursor.close();

  // Every system table opens in a dialog's cursor (CSZ was removed above).
  SystemTables tables(home + "sysdata", ui);
  RecordCursor dialog;
  Apollo dialogEngine(&dialog);
  for (SystemTable t : {SystemTable::kLetter, SystemTable::kReport, SystemTable::kEnvelope,
                        SystemTable::kLabel, SystemTable::kTemplate}) {
    // The same dialog cursor and engine serve each table in turn, so the count read after the loop
    // is that of kTemplate, the last one opened.
    ASSERT_TRUE(tables.open(t, dialog, dialogEngine)) << systemTableFileName(t).toStdString();
  }
  EXPECT_GT(dialog.recordCount(), 100u);  // the label stock templates
  EXPECT_FALSE(tables.openCszTable(dialog, dialogEngine));
  // The removed CSZ table comes up as one info message, and it is the only message this test puts
  // on ui.
  EXPECT_EQ(ui.infoTexts(), QStringList{"Unable to Open or Create CSZ.DBF"});
}

// Every key is written with a value of its own and then read back, so two keys that shared one
// stored value would read back the wrong number.
TEST(AddressDataFlow, EverySettingsKeyKeepsItsOwnValue) {
  TestDir dir;
  Settings settings(QString::fromStdString(dir.file("QUILLP.ini")));
  const QMap<QString, QStringList> keys = {
      {"MRU", {"Item1", "Item2", "Item3", "Item4"}},
      {"NewFileFieldLengths",
       {"FieldLNAME", "FieldFNAME", "FieldPREFIX", "FieldTITLE", "FieldORG", "FieldSTREET",
        "FieldSTREET2", "FieldCITY", "FieldSTATE", "FieldZIP", "FieldCOUNTRY", "FieldPHONE",
        "FieldPHONE2", "FieldFAX", "FieldEMAIL", "FieldCODES", "FieldUSER1", "FieldUSER2"}},
      {"Adding",
       {"PlugDate",         "PlugCityState", "AutoDupCheck",  "CarryOrg",          "CarrySA1",
        "CarrySA2",         "CarryCity",     "CarryState",    "CarryZip",          "CarryCountry",
        "SkipOrganization", "SkipPhone1",    "SkipEmail",     "SkipState",         "SkipZip",
        "SkipCountry",      "SkipAddress2",  "SkipLastName",  "SkipMiddleInitial", "SkipfirstName",
        "Skiptitle",        "SkipPhone2",    "SkipFax",       "SkipCodes",         "SkipPrefix",
        "SkipComments1",    "SkipDate",      "Skipcomments2", "DefaultCountry"}},
      {"Misc", {"GettingStarted", "GlobalTagId"}},
      {"Dialing", {"Prefix", "Init", "Port", "Method"}},
      {"Letter", {"DefaultFontName", "DefaultFontSize", "DefaultFontBold", "DefaultFontItalic"}},
      {"Label", {"DefaultFontName", "DefaultFontSize", "DefaultFontBold", "DefaultFontItalic"}},
      {"Envelope Feed", {"Orientation", "Facing", "Position", "ClockWiseRotation"}},
      {"Envelope Printer", {"Printer", "Bin", "Paper"}},
      {"TAddressMain_Placement", {"Left", "Top", "Right", "Bottom", "Maximized"}},
      {"TAddressMain_Placement120", {"Left", "Top", "Right", "Bottom", "Maximized"}},
  };
  // n numbers the values across all sections in map order; the read pass starts again at 0 and
  // walks the map the same way, so each key expects the value it was given.
  int n = 0;
  for (auto it = keys.begin(); it != keys.end(); ++it)
    for (const QString& key : it.value())
      ASSERT_TRUE(settings.writeString(it.key(), key, QString("v%1, é").arg(++n)));
  n = 0;
  for (auto it = keys.begin(); it != keys.end(); ++it)
    for (const QString& key : it.value())
      EXPECT_EQ(settings.readString(it.key(), key), QString("v%1, é").arg(++n))
          << it.key().toStdString() << "/" << key.toStdString();
  // The raw bytes show what is on disk: section names are written as given, and é is stored as a
  // single byte.
  QFile file(settings.path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.contains("[Envelope Feed]"));
  EXPECT_TRUE(bytes.contains("v1, \xE9"));  // Windows-1252 on disk
}

}  // namespace
}  // namespace data
