/*
 * Turns each CSV file listed in shippedTables into a DBF table with one CDX tag. buildTable checks
 * the CSV header against the table's field list, creates and opens the table, and passes each row
 * through putValue. putValue rejects text too long for its field and numbers that would not read
 * back exactly as written. After the last row it builds the tag and closes the table. Any failure
 * deletes both the DBF and the CDX, so the output directory never keeps a half-built table.
 */
#include "build_table.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "csv.h"
#include "xbase/codepage.h"
#include "xbase/table.h"

namespace mktables {

namespace {

// A Character field of the given width, with no decimals.
xbase::FieldDef text(const char* name, uint16_t width) {
  return {name, xbase::FieldType::kCharacter, width};
}

xbase::FieldDef number(const char* name, uint16_t width, uint8_t decimals) {
  return {name, xbase::FieldType::kNumeric, width, decimals};
}

// A length in inches, as the label definitions store them.
xbase::FieldDef inches(const char* name) {
  // Width 6 with 3 decimals holds values up to "99.999".
  return number(name, 6, 3);
}

// Trims spaces only, not tabs. An empty or all-space string gives "".
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// One value into the record being appended.
xbase::Status putValue(xbase::Table& t, int field, const std::string& value) {
  // field indexes fields() directly, so it must be below the field count. buildTable ensures this
  // by checking the row length first.
  const xbase::FieldDef& f = t.fields()[field];
  if (f.type == xbase::FieldType::kCharacter) {
    std::string bytes;
    // The length is measured on the Windows-1252 bytes the field will hold. One accented character
    // therefore counts as one, whatever its length in the input.
    xbase::Status s = xbase::CodePage::windows1252().encode(value, &bytes);
    if (!s) return s;
    if (bytes.size() > f.length)
      return xbase::Status::invalid(f.name + ": \"" + value + "\" is longer than " +
                                    std::to_string(f.length) + " characters");
    return t.setText(field, value);
  }
  // An empty CSV value leaves a numeric field empty rather than storing zero.
  if (value.empty()) return t.setEmpty(field);
  xbase::Status s = t.setText(field, value);
  if (!s) return s;
  // A number with more decimals than the field would be rounded unnoticed.
  std::string stored;
  s = t.getText(field, &stored, true);
  // The stored text is trimmed of padding spaces and must then equal the CSV text character for
  // character. Any difference between the two is rejected, not only lost decimals.
  if (s && trim(stored) != value)
    return xbase::Status::invalid(f.name + ": \"" + value + "\" would be stored as \"" +
                                  trim(stored) + "\"");
  return s;
}

// Writes "where: why" into *error and returns false, so callers can return its result directly.
bool fail(const std::string& where, const std::string& why, std::string* error) {
  *error = where + ": " + why;
  return false;
}

}  // namespace

const std::vector<ShippedTable>& shippedTables() {
  // Built on the first call only. The returned reference stays valid for the whole run.
  static const std::vector<ShippedTable> tables = {
      {"lbltpl.csv",
       "LBLTPL.DBF",
       "DESCRIPT",
       "UPPER(descript)",
       {text("DESCRIPT", 60), inches("LBLHEIGHT"), inches("LBLWIDTH"), number("NBRACROSS", 2, 0),
        number("NBRDOWN", 2, 0), inches("TOPMARG"), inches("LEFTMARG"), inches("HORIZPITCH"),
        inches("VERTPITCH"), inches("SHEETWIDTH"), inches("SHEETDEPTH"), text("PRINTER", 2),
        text("PAPERSIZE", 5), text("LBLSHAPE", 2), text("MANUFAC", 10), text("PRODTYPE", 25),
        inches("MIDEXTRAX"), inches("MIDEXTRAY"), text("ART", 12)}},
      {"csz.csv",
       "CSZ.DBF",
       "STATE",
       "UPPER(state)",
       {text("NAME", 20), text("STATE", 4), text("LOW_ZIP", 10), text("HIGH_ZIP", 10)}},
  };
  return tables;
}

bool buildTable(const ShippedTable& table, const std::string& csvPath, const std::string& outDir,
                std::string* error) {
  // Opened in binary so the CSV reader sees the line endings unchanged.
  std::ifstream in(csvPath, std::ios::binary);
  if (!in) return fail(csvPath, "cannot be read", error);
  xbasetool::CsvReader csv(in);
  std::vector<std::string> row;
  if (!csv.next(&row)) return fail(csvPath, "has no header row", error);
  std::vector<std::string> names;
  for (const xbase::FieldDef& f : table.fields) names.push_back(f.name);
  // Names, order, case and count must all match the field list exactly.
  if (row != names) return fail(csvPath, "the header does not name the table's fields", error);

  std::string dbf = outDir + "/" + table.dbfName;
  // Swaps the last four characters of the DBF path for ".CDX". This assumes dbfName ends in a
  // four-character extension, as both shipped names do.
  std::string cdx = dbf.substr(0, dbf.size() - 4) + ".CDX";
  // Deletes an index left by an earlier build before the new table is created beside it.
  std::remove(cdx.c_str());
  // On any failure after this point, both output files are deleted before the error is set.
  auto discard = [&](const std::string& where, const std::string& why) {
    std::remove(dbf.c_str());
    std::remove(cdx.c_str());
    return fail(where, why, error);
  };

  xbase::Status s = xbase::Table::create(dbf, table.fields);
  if (!s) return discard(dbf, s.message());
  std::unique_ptr<xbase::Table> t;
  s = xbase::Table::open(dbf, {}, &t);
  if (!s) return discard(dbf, s.message());
  while (csv.next(&row)) {
    std::string where = csvPath + ":" + std::to_string(csv.line());
    // A row must have exactly one value per field; a short row is rejected too.
    if (row.size() != table.fields.size())
      return discard(where, std::to_string(row.size()) + " values, expected " +
                                std::to_string(table.fields.size()));
    s = t->append();
    for (size_t i = 0; s && i < row.size(); ++i) s = putValue(*t, static_cast<int>(i), row[i]);
    if (s) s = t->post();
    if (!s) return discard(where, s.message());
  }
  // next() returns false both at the end of the file and on a parse error, so error() decides
  // which one happened.
  if (!csv.error().empty()) return discard(csvPath, csv.error());
  int order = 0;
  // The tag is built once, after all rows are in. Its order number is not used.
  s = t->indexTag(table.tag, table.tagExpression, &order);
  if (s) s = t->close();
  if (!s) return discard(dbf, s.message());
  return true;
}

}  // namespace mktables
