// Fuzz target: the settings file on arbitrary bytes, as a file edited by hand
// or written by another program reaches it. Every section and key it lists
// reads back with the value its section gives, and the typed reads take any
// value. A write changes its own key only: the value reads back, every other
// key reads as before, and the file read afresh under another name (nothing
// kept from before) answers the same as the one just written; a refused
// write leaves the file as it was. Removing the key again leaves no trace of
// it.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdint>

#include "data/ini_file.h"
#include "data/settings.h"
#include "fuzz_gui.h"

namespace {

using data::IniFile;
using Contents = QList<QPair<QString, QList<IniFile::KeyValue>>>;

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Contents contentsOf(const IniFile& ini) {
  Contents out;
  for (const QString& s : ini.sectionNames()) out.append({s, ini.readSection(s)});
  return out;
}

[[noreturn]] void brokenRule(const QByteArray& input) {
  fuzz::brokenRule("settings-rule-broken.bin", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  static const QString folder =
      QDir::tempPath() + QStringLiteral("/fuzz_settings_%1").arg(getpid());
  static int run = 0;
  QDir().mkpath(folder);
  // A new name for every input: what the program keeps of a file it wrote
  // itself is not asked to notice a rewrite in place by someone else.
  const QString path = folder + QStringLiteral("/QUILLP%1.ini").arg(++run);
  const QString copy = folder + QStringLiteral("/copy%1.ini").arg(run);
  writeFile(path, bytes);

  IniFile ini(path);
  const Contents before = contentsOf(ini);
  data::Settings typed(path);
  for (const auto& [section, keys] : before) {
    if (!ini.hasSection(section)) brokenRule(bytes);
    for (const IniFile::KeyValue& kv : keys) {
      QString value;
      if (!ini.read(section, kv.first, &value) || value != kv.second) brokenRule(bytes);
      typed.readInt(section, kv.first, 0);
      typed.readBool(section, kv.first, false);
    }
  }

  const QString section = before.isEmpty() ? QStringLiteral("Fuzz") : before.first().first;
  const QString key = QStringLiteral("FuzzKey");
  const QString value = QStringLiteral("v%1").arg(size);
  if (ini.write(section, key, value)) {
    QString back;
    if (!ini.read(section, key, &back) || back != value) brokenRule(bytes);
    // Every key but the new one as before.
    Contents after = contentsOf(ini);
    for (auto& [name, keys] : after) {
      if (name.compare(section, Qt::CaseInsensitive) != 0) continue;
      keys.removeIf([&](const IniFile::KeyValue& kv) {
        return kv.first.compare(key, Qt::CaseInsensitive) == 0;
      });
    }
    Contents expected = before;
    if (before.isEmpty()) expected.append({section, {}});
    for (auto& [name, keys] : expected) {
      if (name.compare(section, Qt::CaseInsensitive) != 0) continue;
      keys.removeIf([&](const IniFile::KeyValue& kv) {
        return kv.first.compare(key, Qt::CaseInsensitive) == 0;
      });
    }
    if (after != expected) brokenRule(bytes);
  } else if (readFile(path) != bytes) {
    brokenRule(bytes);
  }
  writeFile(copy, readFile(path));
  if (contentsOf(IniFile(copy)) != contentsOf(ini)) brokenRule(bytes);

  if (!ini.removeKey(section, key)) brokenRule(bytes);
  QString gone;
  if (ini.read(section, key, &gone)) brokenRule(bytes);
  QFile::remove(path);
  QFile::remove(copy);
  return 0;
}
