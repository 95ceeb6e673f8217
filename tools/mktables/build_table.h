// Builds one of the read-only tables shipped with the program from its CSV
// file: the fields in a fixed layout, one row per CSV line, one index tag.
#pragma once

#include <string>

#include "xbase/field.h"

namespace mktables {

struct ShippedTable {
  const char* csvName;  // in the data folder
  const char* dbfName;  // written with its CDX beside it
  const char* tag;
  const char* tagExpression;
  xbase::FieldList fields;
};

// LBLTPL.DBF and CSZ.DBF.
const std::vector<ShippedTable>& shippedTables();

// Writes table.dbfName and its CDX into outDir from csvPath. The CSV header
// must name the fields in order; text must fit its field and numbers must be
// stored exactly as written. On failure *error says why (file and line) and
// no partial table is left behind.
bool buildTable(const ShippedTable& table, const std::string& csvPath, const std::string& outDir,
                std::string* error);

}  // namespace mktables
