// Fuzz target: the DBF import's record loop on any table, as files written
// by other programs reach it. The bytes are a DBF (a memo file it names is
// missing); it opens as the import opens its source, its fields pair with
// the address file's by name and type, and every record goes through the
// loop into an empty address file. The checks of the program's two older
// versions run on it as well, and their loops where it passes. A loop never
// adds more records than the source has, and the address file holds exactly
// the records it says it imported.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdint>

#include "data/address_file.h"
#include "data/apollo.h"
#include "fuzz_gui.h"
#include "platform/scripted_ui.h"
#include "utilities/dbf_import.h"

namespace {

struct World {
  QString folder;
  QString tagId = QStringLiteral("TAG1");
  platform::ScriptedUi ui;
  // A new address file without its index: the table and its memo file.
  QByteArray emptyAddressFile;
  QByteArray emptyMemoFile;
};

QByteArray readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) abort();
  return f.readAll();
}

World& world() {
  static World* w = nullptr;
  if (w) return *w;
  w = new World;
  w->folder = QDir::tempPath() + QStringLiteral("/fuzz_dbf_import_%1/").arg(getpid());
  QDir().mkpath(w->folder);
  data::RecordCursor cursor;
  data::configureAddressCursor(cursor, &w->tagId);
  data::Apollo engine{&cursor};
  data::AddressFiles files(w->ui);
  const QString path = w->folder + "EMPTY.DBF";
  if (!files.createAddressFile(path, cursor, engine, {})) abort();
  cursor.close();
  w->emptyAddressFile = readFile(path);
  w->emptyMemoFile = readFile(w->folder + "EMPTY.FPT");
  return *w;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) abort();
  f.write(bytes);
}

// An empty address file named name (without extension) in the folder.
QString emptyAddressFile(World& w, const QString& name) {
  writeFile(w.folder + name + ".FPT", w.emptyMemoFile);
  writeFile(w.folder + name + ".DBF", w.emptyAddressFile);
  return w.folder + name + ".DBF";
}

[[noreturn]] void brokenRule(const QByteArray& input) {
  fuzz::brokenRule("dbf-import-rule-broken.bin", input);
}

// Runs one loop into a fresh, empty address file and checks its count.
template <typename Loop>
void intoEmptyFile(World& w, const xbase::Table& source, const QByteArray& input, Loop loop) {
  const QString path = emptyAddressFile(w, "DEST");
  data::RecordCursor destination;
  data::configureAddressCursor(destination, &w.tagId);
  data::AddressFiles files(w.ui);
  if (!files.openTableFile(path, destination)) abort();
  int steps = 0;
  const utilities::ImportOutcome outcome = loop(destination, [&](int percent) {
    if (percent < 0 || percent > 100) brokenRule(input);
    ++steps;
    return true;
  });
  if (outcome.imported < 0 || uint32_t(outcome.imported) > source.recordCount()) brokenRule(input);
  if (destination.recordCount() != uint32_t(outcome.imported)) brokenRule(input);
  destination.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString sourcePath = w.folder + "SOURCE.DBF";
  writeFile(sourcePath, input);
  std::unique_ptr<xbase::Table> source;
  if (!utilities::openImportSource(sourcePath, &source)) return 0;

  {
    data::RecordCursor probe;
    data::configureAddressCursor(probe, &w.tagId);
    const QString path = emptyAddressFile(w, "PROBE");
    if (!data::AddressFiles(w.ui).openTableFile(path, probe)) abort();
    utilities::DbfPairing pairing(source->fields(), utilities::importTargets(probe));
    probe.close();
    // The grid's rows as they open, taken with Ok.
    QStringList rows = pairing.startRows();
    for (int t = 0; t < rows.size(); ++t) {
      const QStringList offered = pairing.candidates(t);
      if (!rows[t].isEmpty() && !offered.contains(rows[t], Qt::CaseInsensitive)) brokenRule(input);
    }
    pairing.accept(rows);
    intoEmptyFile(w, *source, input, [&](data::RecordCursor& d, const utilities::ImportStep& s) {
      return utilities::importDbf(*source, pairing, d, s);
    });
  }
  for (utilities::OlderVersion v : {utilities::OlderVersion::k1x, utilities::OlderVersion::k2x}) {
    if (!utilities::olderVersionMismatch(*source, v, sourcePath).isEmpty()) continue;
    intoEmptyFile(w, *source, input, [&](data::RecordCursor& d, const utilities::ImportStep& s) {
      return utilities::importOlder(*source, v, d, s);
    });
  }
  return 0;
}
