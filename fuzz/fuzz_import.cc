// Fuzz target: the readers of the files an import takes from anywhere. The
// bytes are read as a comma-separated file (encoding guess, whole lines,
// quoted values over several lines, the line limit) and as address cards;
// every line's values must come back unchanged through the export's
// quoting.
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "utilities/ascii_import.h"
#include "utilities/csv_format.h"
#include "utilities/vcard_reader.h"

namespace {

QString scratchFile(const char* suffix) {
  static const QString base = QString("/tmp/fuzz_import_%1").arg(getpid());
  return base + suffix;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

  // One line as the splitter sees it, and back through the export's quoting.
  const QList<QByteArray> values = utilities::splitCsvLine(bytes);
  if (values.isEmpty()) abort();
  if (utilities::splitCsvLine(utilities::joinCsvLine(values)) != values) abort();

  for (const char* suffix : {".csv", ".vcf"}) {
    const QString path = scratchFile(suffix);
    writeFile(path, bytes);
    utilities::CsvFileReader reader;
    if (!reader.open(path)) continue;
    const qint64 counted = reader.countLines();
    qint64 read = 0;
    QStringList line;
    utilities::CsvFileReader::Result r;
    while ((r = reader.next(&line)) == utilities::CsvFileReader::Result::kLine) {
      ++read;
      if (reader.vCards() && line.size() != utilities::kVCardColumnCount) abort();
    }
    if (r == utilities::CsvFileReader::Result::kEnd && read != counted) abort();
    QFile::remove(path);
  }
  for (const QStringList& row : utilities::readVCards(bytes))
    if (row.size() != utilities::kVCardColumnCount) abort();
  return 0;
}
