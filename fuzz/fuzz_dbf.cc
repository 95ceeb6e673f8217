// Fuzz target: the DBF header and record reader, with a memo file.
// Input layout: two bytes (LE) giving the DBF part's length, the DBF bytes,
// then the FPT bytes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "xbase/table.h"

namespace {

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    std::string d = "/tmp/qp-fuzz-dbf-" + std::to_string(getpid());
    mkdir(d.c_str(), 0700);
    return d;
  }();
  if (size < 2) return 0;
  size_t dbfSize = std::min<size_t>(size - 2, data[0] | (data[1] << 8));
  writeFile(dir + "/T.DBF", data + 2, dbfSize);
  writeFile(dir + "/T.FPT", data + 2 + dbfSize, size - 2 - dbfSize);

  xbase::OpenOptions o;
  o.readOnly = true;
  o.exclusive = false;
  std::unique_ptr<xbase::Table> t;
  if (!xbase::Table::open(dir + "/T.DBF", o, &t)) return 0;
  std::string text;
  int shown = 0;
  for (t->goTop(); !t->eof() && shown < 200; t->skip(1), ++shown) {
    for (int i = 0; i < static_cast<int>(t->fields().size()); ++i) {
      (void)t->getText(i, &text, true);
      (void)t->getNumber(i);
    }
  }
  t->setShowDeleted(false);
  (void)t->setQuery("!DELETED()");
  (void)t->queryRecCount();
  t->skip(-1);
  t->go(t->recordCount());
  return 0;
}
