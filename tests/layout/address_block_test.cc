// The address block's lines from a record: the name line with and without
// a middle initial, the city line and country line for every ZIP place,
// empty lines moving up, a missing field ending the assembly, and upper case
// over the file's code page.
#include <gtest/gtest.h>

#include <QHash>
#include <QTemporaryDir>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "layout/address_block.h"
#include "layout/layout_test_host.h"
#include "xbase/codepage.h"

namespace layout {
namespace {

using Z = TZipFormatOptions;

// A record of plain values; a field not in it is missing.
AddressBlock::FieldReader recordOf(const QHash<QString, QString>& values) {
  // Tests AddressBlock::assemble by giving it options and a field reader and comparing the list of
  // lines it returns. recordOf turns a plain hash into a reader that yields nullopt for an absent
  // key. with() derives a variant record by setting or removing keys, and placeOnly switches off
  // every line except city/state, zip and country. The first test runs a table of cases over one
  // record and its variants. The second reads a real new address file through recordReader and
  // passes the table's code page for upper-casing.
  return [values](const QString& name) -> std::optional<QString> {
    // The lambda captured the hash by value, so the reader stays valid after the caller's hash is
    // gone.
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return *it;
  };
}

// MIDDLE is empty so the base record has no middle initial. PHONE is present for the cases that
// turn the phone line on.
const QHash<QString, QString> kAnn = {
    {"PREFIX", "Dr."},       {"FNAME", "Ann"}, {"MIDDLE", ""},          {"LNAME", "Lee"},
    {"TITLE", "Director"},   {"ORG", "Acme"},  {"STREET", "1 Main St"}, {"STREET2", "Suite 4"},
    {"CITY", "Springfield"}, {"STATE", "IL"},  {"ZIP", "12345"},        {"COUNTRY", "USA"},
    {"PHONE", "555-1234"},
};

// The record is taken by value, so kAnn itself never changes.
QHash<QString, QString> with(QHash<QString, QString> values,
                             std::initializer_list<std::pair<const char*, const char*>> changes) {
  for (const auto& [k, v] : changes) {
    // A null value removes the key, making the field missing rather than empty. For example,
    // {"CITY", nullptr} leaves no CITY key, so recordOf returns nullopt for it.
    if (v) {
      values[k] = v;
    } else {
      values.remove(k);
    }
  }
  return values;
}

// Only the city and country lines: the other lines off.
AddressBlockOptions placeOnly(bool cityState, bool zip, bool country, Z where) {
  AddressBlockOptions o;
  // Chained assignment switches off all five lines at once; only the place lines are then set from
  // the arguments.
  o.useName = o.useTitle = o.useCompany = o.useStreet = o.useStreet2 = false;
  o.useCityState = cityState;
  o.useZip = zip;
  o.useCountry = country;
  o.zipOptions = where;
  return o;
}

TEST(AddressBlockTest, LinesFromTheRecord) {
  // With the default options plus the phone line, the first case expects all eight lines.
  AddressBlockOptions all;
  all.usePhone = true;
  // Built from placeOnly with every place line off, then the name line turned back on, so only the
  // name is assembled.
  AddressBlockOptions nameOnly = placeOnly(false, false, false, Z::zoAfterState);
  nameOnly.useName = true;
  AddressBlockOptions upper = all;
  upper.upperCase = true;
  // The expected lines hold the exact spacing: the name line ends in a space, and city and state
  // are two spaces apart when the zip follows the state but one apart otherwise. A case whose
  // record lacks a field expects only the lines assembled before it, and a case producing nothing
  // expects an empty list.
  struct Case {
    const char* what;
    AddressBlockOptions options;
    QHash<QString, QString> record;
    QStringList lines;
  } cases[] = {
      {"every line, no middle name",
       all,
       kAnn,
       {"Dr. Ann Lee ", "Director", "Acme", "1 Main St", "Suite 4", "Springfield  IL 12345", "USA",
        "555-1234"}},
      {"middle initial", nameOnly, with(kAnn, {{"MIDDLE", "B"}}), {"Dr. Ann B. Lee "}},
      {"blank middle name stays blank",
       nameOnly,
       with(kAnn, {{"MIDDLE", "   "}}),
       {"Dr. Ann Lee "}},
      {"leading spaces are dropped from each name",
       nameOnly,
       with(kAnn, {{"PREFIX", ""}, {"FNAME", "  Ann"}, {"LNAME", " Lee"}}),
       {"Ann Lee "}},
      {"no name at all", nameOnly, with(kAnn, {{"PREFIX", ""}, {"FNAME", ""}, {"LNAME", ""}}), {}},
      {"empty organisation moves the lines up",
       placeOnly(true, true, false, Z::zoAfterState),
       kAnn,
       {"Springfield  IL 12345"}},
      {"zip before the city",
       placeOnly(true, true, false, Z::zoBeforeCity),
       kAnn,
       {"12345 Springfield IL "}},
      {"empty city keeps the state line",
       placeOnly(true, true, false, Z::zoAfterState),
       with(kAnn, {{"CITY", ""}}),
       {" IL 12345"}},
      {"empty city, state and zip add no line",
       placeOnly(true, true, false, Z::zoAfterState),
       with(kAnn, {{"CITY", ""}, {"STATE", ""}, {"ZIP", ""}}),
       {}},
      {"city and state without the zip",
       placeOnly(true, false, false, Z::zoAfterState),
       kAnn,
       {"Springfield IL"}},
      {"zip stands alone where the city line was",
       placeOnly(false, true, false, Z::zoAfterState),
       kAnn,
       {"12345"}},
      {"zip after the country",
       placeOnly(true, true, true, Z::zoAfterCountry),
       kAnn,
       {"Springfield IL", "USA 12345"}},
      {"zip before the country",
       placeOnly(true, true, true, Z::zoBeforeCountry),
       kAnn,
       {"Springfield IL", "12345 USA"}},
      {"country off: the zip alone after the city line",
       placeOnly(true, true, false, Z::zoAfterCountry),
       kAnn,
       {"Springfield IL", "12345"}},
      {"zip after the state leaves the country alone",
       placeOnly(true, true, true, Z::zoAfterState),
       with(kAnn, {{"COUNTRY", "  Canada"}}),
       {"Springfield  IL 12345", "Canada"}},
      {"nothing chosen", placeOnly(false, false, false, Z::zoAfterCountry), kAnn, {}},
      {"empty organisation",
       all,
       with(kAnn, {{"ORG", ""}, {"TITLE", ""}}),
       {"Dr. Ann Lee ", "1 Main St", "Suite 4", "Springfield  IL 12345", "USA", "555-1234"}},
      {"a missing field ends the assembly",
       all,
       with(kAnn, {{"CITY", nullptr}}),
       {"Dr. Ann Lee ", "Director", "Acme", "1 Main St", "Suite 4"}},
      {"upper case over the code page",
       upper,
       with(kAnn, {{"LNAME", "Müller"}, {"CITY", "Zürich"}, {"STREET", "Straße 1"}}),
       {"DR. ANN MÜLLER ", "DIRECTOR", "ACME", "STRAßE 1", "SUITE 4", "ZÜRICH  IL 12345", "USA",
        "555-1234"}},
  };
  for (const Case& c : cases) {
    // The case's description is printed with any mismatch, so a failure names the case that broke.
    EXPECT_EQ(AddressBlock::assemble(c.options, recordOf(c.record)), c.lines) << c.what;
  }
}

TEST(AddressBlockTest, RecordsOfAnAddressFile) {
  QTemporaryDir dir;
  TestHost host;
  data::RecordCursor cursor;
  data::Apollo engine(&cursor);
  // The file is new, so the cursor starts with no current record.
  ASSERT_TRUE(openNewAddressFile(host, dir.filePath("ADD0001.DBF"), cursor, engine));
  AddressBlockOptions o = placeOnly(true, true, false, Z::zoAfterState);
  o.useName = true;
  o.upperCase = true;
  // The table's code page is passed to assemble so upper case applies to the accented letters the
  // file stores.
  const xbase::CodePage* cp = &cursor.table()->codePage();
  // No record: every field reads empty.
  EXPECT_EQ(AddressBlock::assemble(o, AddressBlock::recordReader(cursor), cp), QStringList());
  // A record is appended, four fields are set, and it is posted before reading. The fields left
  // unset read empty, so only the name and city lines appear.
  ASSERT_TRUE(cursor.append());
  ASSERT_TRUE(cursor.setText("FNAME", "José"));
  ASSERT_TRUE(cursor.setText("LNAME", "Núñez"));
  ASSERT_TRUE(cursor.setText("CITY", "Québec"));
  ASSERT_TRUE(cursor.setText("ZIP", "G1A"));
  ASSERT_TRUE(cursor.post());
  // Upper case reaches the accented letters, and the city line keeps the double space before a zip
  // that follows an empty state.
  EXPECT_EQ(AddressBlock::assemble(o, AddressBlock::recordReader(cursor), cp),
            QStringList({"JOSÉ NÚÑEZ ", "QUÉBEC  G1A"}));
  // A field name the table lacks gives no value, which is what makes assemble stop at a missing
  // field.
  EXPECT_FALSE(AddressBlock::recordReader(cursor)("NOSUCH").has_value());
}

}  // namespace
}  // namespace layout
