// mktables DATA_DIR OUT_DIR: builds the tables shipped with the program
// (LBLTPL.DBF, CSZ.DBF and their CDX files) from the CSV files in DATA_DIR.
#include <cstdio>
#include <string>

#include "build_table.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mktables DATA_DIR OUT_DIR\n");
    return 1;
  }
  std::string dataDir = argv[1];
  std::string outDir = argv[2];
  for (const mktables::ShippedTable& table : mktables::shippedTables()) {
    std::string error;
    if (!mktables::buildTable(table, dataDir + "/" + table.csvName, outDir, &error)) {
      std::fprintf(stderr, "mktables: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
