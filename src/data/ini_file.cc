#include "data/ini_file.h"

#include <sys/stat.h>
#include <time.h>

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "xbase/codepage.h"

namespace data {

namespace {

std::atomic<std::uint64_t> g_diskReads{0};

// A settings file is a few kilobytes; one this large is no settings file,
// and refusing it keeps every offset below in 32 bits.
constexpr qint64 kLargestFile = qint64(1) << 30;

// The coarsest step of modification times among the file systems a settings
// file may live on.
constexpr time_t kTimeStepSeconds = 1;

// Windows-1252 gives every byte one character of the Basic Multilingual
// Plane, so text decodes a byte at a time and positions in the decoded text
// are positions in the bytes.
struct ByteTable {
  std::array<QChar, 256> chars;
  std::array<bool, 256> blank;  // what QString::trimmed takes off

  ByteTable() {
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      std::string utf8;
      xbase::CodePage::windows1252().decode(std::string_view(&c, 1), &utf8);
      const QString s = QString::fromStdString(utf8);
      chars[b] = s.size() == 1 ? s[0] : QChar(QChar::ReplacementCharacter);
      blank[b] = chars[b].isSpace();
    }
  }
};

const ByteTable& byteTable() {
  static const ByteTable table;
  return table;
}

QString decode(const char* p, qsizetype n) {
  const ByteTable& t = byteTable();
  QString s(n, Qt::Uninitialized);
  QChar* out = s.data();
  for (qsizetype i = 0; i < n; ++i) out[i] = t.chars[static_cast<uchar>(p[i])];
  return s;
}

QString fold(const QString& name) {
  return name.toCaseFolded();
}

enum class Kind : quint8 { kOther, kSection, kKey };

// What a line holds, as offsets into the line's bytes: the name of a section
// or key and a key's value, each without the blanks around it.
struct LineParts {
  Kind kind = Kind::kOther;
  int nameAt = 0;
  int nameLength = 0;
  int valueAt = 0;
  int valueLength = 0;
  int equals = -1;
};

LineParts partsOf(const char* p, int n) {
  const ByteTable& t = byteTable();
  auto blank = [&](int i) { return t.blank[static_cast<uchar>(p[i])]; };
  LineParts parts;
  int a = 0;
  int b = n;
  while (a < b && blank(a)) ++a;
  while (b > a && blank(b - 1)) --b;
  if (a == b) return parts;
  auto trimmedRange = [&](int from, int to, int* at, int* length) {
    while (from < to && blank(from)) ++from;
    while (to > from && blank(to - 1)) --to;
    *at = from;
    *length = to - from;
  };
  if (p[a] == '[') {
    int close = a + 1;
    while (close < b && p[close] != ']') ++close;
    parts.kind = Kind::kSection;
    trimmedRange(a + 1, close, &parts.nameAt, &parts.nameLength);
    return parts;
  }
  if (p[a] == ';' || p[a] == '#') return parts;
  int eq = a;
  while (eq < n && p[eq] != '=') ++eq;
  if (eq >= n) return parts;
  trimmedRange(0, eq, &parts.nameAt, &parts.nameLength);
  if (parts.nameLength == 0) return parts;
  parts.kind = Kind::kKey;
  parts.equals = eq;
  trimmedRange(eq + 1, n, &parts.valueAt, &parts.valueLength);
  return parts;
}

// Editors that save text as UTF-8 often put this mark before the first line.
const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// The file as read from disk, with an index of its sections and keys, so that
// a lookup costs the same whatever the size of the file. It never changes
// once made: a write makes a new one from the bytes it wrote.
class Snapshot {
 public:
  struct Line {
    int start = 0;   // in bytes
    int length = 0;  // without the line end
    quint8 eolLength = 0;
    LineParts parts;
    int section = -1;  // index in sections of the section the line is in
  };
  struct Section {
    QString name;  // as first spelled
    int header = 0;
    // Where a new key goes: after the last key line of the section's first
    // block, so that comments and blank lines before the next section stay
    // with it.
    int insertAt = 0;
    std::vector<int> keys;         // the first line of each key, file order
    QHash<QString, int> keyLines;  // folded key name -> line
  };

  QByteArray bytes;
  int bodyStart = 0;      // after a byte-order mark, written back as it was
  QByteArray eol = "\n";  // for new lines: the first line end the file uses
  std::vector<Line> lines;
  std::vector<Section> sections;
  QHash<QString, int> sectionIndex;  // folded section name -> index

  explicit Snapshot(QByteArray data = QByteArray()) : bytes(std::move(data)) { index(); }

  QByteArray text(int line) const {
    const Line& l = lines[size_t(line)];
    return bytes.mid(l.start, l.length);
  }
  QByteArray lineEnd(int line) const {
    const Line& l = lines[size_t(line)];
    return bytes.mid(l.start + l.length, l.eolLength);
  }
  QString name(const Line& l) const {
    return decode(bytes.constData() + l.start + l.parts.nameAt, l.parts.nameLength);
  }
  QString value(const Line& l) const {
    return decode(bytes.constData() + l.start + l.parts.valueAt, l.parts.valueLength);
  }
  const Section* section(const QString& name) const {
    const int at = sectionIndex.value(fold(name), -1);
    return at < 0 ? nullptr : &sections[size_t(at)];
  }
  int findKey(const QString& sectionName, const QString& key) const {
    const Section* s = section(sectionName);
    return s ? s->keyLines.value(fold(key), -1) : -1;
  }

 private:
  void index() {
    const char* p = bytes.constData();
    const int n = static_cast<int>(bytes.size());
    bodyStart = bytes.startsWith(kUtf8Mark) ? static_cast<int>(kUtf8Mark.size()) : 0;
    bool eolSeen = false;
    int current = -1;
    bool firstBlock = false;
    for (int i = bodyStart; i < n;) {
      int e = i;
      while (e < n && p[e] != '\n' && p[e] != '\r') ++e;
      quint8 eolLength = 0;
      if (e < n) eolLength = (p[e] == '\r' && e + 1 < n && p[e + 1] == '\n') ? 2 : 1;
      if (eolLength && !eolSeen) {
        eol = QByteArray(p + e, eolLength);
        eolSeen = true;
      }
      Line line;
      line.start = i;
      line.length = e - i;
      line.eolLength = eolLength;
      line.parts = partsOf(p + i, e - i);
      const int at = static_cast<int>(lines.size());
      if (line.parts.kind == Kind::kSection) {
        const QString spelled = name(line);
        const QString folded = fold(spelled);
        current = sectionIndex.value(folded, -1);
        firstBlock = current < 0;
        if (firstBlock) {
          current = static_cast<int>(sections.size());
          sectionIndex.insert(folded, current);
          Section s;
          s.name = spelled;
          s.header = at;
          s.insertAt = at + 1;
          sections.push_back(std::move(s));
        }
      } else if (line.parts.kind == Kind::kKey && current >= 0) {
        Section& s = sections[size_t(current)];
        if (firstBlock) s.insertAt = at + 1;
        const QString folded = fold(name(line));
        if (!s.keyLines.contains(folded)) {
          s.keyLines.insert(folded, at);
          s.keys.push_back(at);
        }
      }
      line.section = current;
      lines.push_back(line);
      i = e + eolLength;
    }
  }
};

using SnapshotPtr = std::shared_ptr<const Snapshot>;

// What tells a file on disk from the one that was read: a rewrite in place
// changes the size or the modification time, a rename over it the inode.
struct Stamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  time_t seconds = 0;
  long nanoseconds = 0;
  bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// The files read lately, newest first. The program has one settings file;
// a few more entries serve tests and tools that use several.
class SnapshotCache {
 public:
  SnapshotPtr find(const QString& path, const Stamp& stamp) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].path != path) continue;
      if (!(entries_[i].stamp == stamp) || entries_[i].racy) return nullptr;
      std::rotate(entries_.begin(), entries_.begin() + long(i), entries_.begin() + long(i) + 1);
      return entries_.front().snapshot;
    }
    return nullptr;
  }
  // racy: the file was read so soon after it was changed that a rewrite of
  // the same size could still come with the same modification time.
  void put(const QString& path, const Stamp& stamp, SnapshotPtr snapshot, bool racy) {
    std::lock_guard<std::mutex> lock(mutex_);
    forgetLocked(path);
    entries_.insert(entries_.begin(), Entry{path, stamp, std::move(snapshot), racy});
    if (entries_.size() > kEntries) entries_.pop_back();
  }
  void forget(const QString& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    forgetLocked(path);
  }

 private:
  static constexpr size_t kEntries = 8;
  struct Entry {
    QString path;
    Stamp stamp;
    SnapshotPtr snapshot;
    bool racy = false;
  };
  void forgetLocked(const QString& path) {
    std::erase_if(entries_, [&](const Entry& e) { return e.path == path; });
  }
  std::mutex mutex_;
  std::vector<Entry> entries_;
};

SnapshotCache& cache() {
  static SnapshotCache c;
  return c;
}

const SnapshotPtr& emptySnapshot() {
  static const SnapshotPtr empty = std::make_shared<const Snapshot>();
  return empty;
}

QString tooLarge() {
  return QStringLiteral("the file is larger than 1 GB");
}

// The file as it stands on disk; a missing file is an empty one. Null only
// when a file that exists cannot be read, so that a write never replaces a
// file it could not see.
SnapshotPtr load(const QString& path, QString* error) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  if (::stat(name.constData(), &st) != 0) {
    cache().forget(path);
    return emptySnapshot();
  }
  if (SnapshotPtr cached = cache().find(path, stampOf(st))) return cached;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return nullptr;
  }
  // The stamp of what is read, taken before the reading: a change made while
  // it goes on shows in the next look at the file.
  struct stat opened {};
  if (::fstat(file.handle(), &opened) != 0) opened = st;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (opened.st_size > kLargestFile) {
    if (error) *error = tooLarge();
    return nullptr;
  }
  QByteArray bytes = file.readAll();
  ++g_diskReads;
  if (bytes.size() > kLargestFile) {
    if (error) *error = tooLarge();
    return nullptr;
  }
  auto snapshot = std::make_shared<const Snapshot>(std::move(bytes));
  // File times tick in steps (a few milliseconds, a whole second on some
  // file systems): a file changed within the last steps is read again at the
  // next lookup, until its time lies safely in the past.
  const bool racy = now.tv_sec - opened.st_mtim.tv_sec < kTimeStepSeconds + 1;
  cache().put(path, stampOf(opened), snapshot, racy);
  return snapshot;
}

// Writes bytes over the file and keeps them as what the file holds.
bool save(const QString& path, QByteArray bytes, QString* error) {
  if (bytes.size() > kLargestFile) {
    *error = tooLarge();
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    *error = file.errorString();
    return false;
  }
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    *error = file.errorString();
    file.cancelWriting();
    return false;
  }
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
    cache().forget(path);
    return true;
  }
  cache().put(path, stampOf(st), std::make_shared<const Snapshot>(std::move(bytes)), false);
  return true;
}

bool encode(const QString& text, QByteArray* out, QString* error) {
  std::string bytes;
  const xbase::Status status = xbase::CodePage::windows1252().encode(text.toStdString(), &bytes);
  if (!status) {
    *error = QString::fromStdString(status.message());
    return false;
  }
  *out = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return true;
}

bool hasLineBreak(const QString& s) {
  return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// The file without the lines drop picks, every other byte as it was.
template <typename Drop>
QByteArray without(const Snapshot& doc, Drop drop, bool* changed) {
  QByteArray out = doc.bytes.left(doc.bodyStart);
  out.reserve(doc.bytes.size());
  *changed = false;
  for (size_t i = 0; i < doc.lines.size(); ++i) {
    const Snapshot::Line& line = doc.lines[i];
    if (drop(line)) {
      *changed = true;
      continue;
    }
    out.append(doc.bytes.constData() + line.start, line.length + line.eolLength);
  }
  return out;
}

QString readError(const QString& path, const QString& why) {
  return QStringLiteral("Unable to read the settings file ") + path + QStringLiteral(": ") + why;
}

QString writeError(const QString& path, const QString& why) {
  return QStringLiteral("Unable to write the settings file ") + path + QStringLiteral(": ") + why;
}

}  // namespace

std::uint64_t IniFile::diskReads() {
  return g_diskReads.load();
}

bool IniFile::read(const QString& section, const QString& key, QString* value) const {
  const SnapshotPtr doc = load(path_, nullptr);
  if (!doc) return false;
  const int at = doc->findKey(section, key);
  if (at < 0) return false;
  *value = doc->value(doc->lines[size_t(at)]);
  return true;
}

QList<IniFile::KeyValue> IniFile::readSection(const QString& section) const {
  QList<KeyValue> out;
  const SnapshotPtr doc = load(path_, nullptr);
  if (!doc) return out;
  const Snapshot::Section* s = doc->section(section);
  if (!s) return out;
  out.reserve(qsizetype(s->keys.size()));
  for (int at : s->keys) {
    const Snapshot::Line& line = doc->lines[size_t(at)];
    out.append({doc->name(line), doc->value(line)});
  }
  return out;
}

QStringList IniFile::sectionNames() const {
  QStringList out;
  const SnapshotPtr doc = load(path_, nullptr);
  if (!doc) return out;
  for (const Snapshot::Section& s : doc->sections) out.append(s.name);
  return out;
}

bool IniFile::hasSection(const QString& section) const {
  const SnapshotPtr doc = load(path_, nullptr);
  return doc && doc->section(section) != nullptr;
}

bool IniFile::write(const QString& section, const QString& key, const QString& value) {
  return write(section, QList<KeyValue>{{key, value}});
}

bool IniFile::write(const QString& section, const QList<KeyValue>& values) {
  error_.clear();
  const QString where =
      QStringLiteral("Unable to write the settings file ") + path_ + QStringLiteral(": ");
  const QString name = section.trimmed();
  if (name.isEmpty() || name.contains(QLatin1Char(']')) || hasLineBreak(name)) {
    error_ = where + QStringLiteral("\"%1\" is not a section name").arg(section);
    return false;
  }
  QString why;
  QByteArray sectionBytes;
  if (!encode(name, &sectionBytes, &why)) {
    error_ = where + why;
    return false;
  }
  struct Encoded {
    QString folded;   // the key, to find it
    QByteArray line;  // key=value
    QByteArray value;
  };
  QList<Encoded> encoded;
  for (const KeyValue& kv : values) {
    const QString key = kv.first.trimmed();
    if (key.isEmpty() || key.contains(QLatin1Char('=')) || hasLineBreak(key) ||
        key.startsWith(QLatin1Char('[')) || key.startsWith(QLatin1Char(';')) ||
        key.startsWith(QLatin1Char('#'))) {
      error_ = where + QStringLiteral("\"%1\" is not a key name").arg(kv.first);
      return false;
    }
    if (hasLineBreak(kv.second)) {
      error_ = where + QStringLiteral("the value of %1 holds a line break").arg(key);
      return false;
    }
    QByteArray keyBytes, valueBytes;
    if (!encode(key, &keyBytes, &why) || !encode(kv.second, &valueBytes, &why)) {
      error_ = where + why;
      return false;
    }
    encoded.append({fold(key), keyBytes + '=' + valueBytes, valueBytes});
  }

  const SnapshotPtr doc = load(path_, &why);
  if (!doc) {
    error_ = where + why;
    return false;
  }
  const Snapshot::Section* target = doc->section(name);
  // Lines of the file given a new value, and the key lines the section
  // gains, in the order of values.
  QHash<int, QByteArray> replaced;
  QList<QByteArray> added;
  QHash<QString, int> addedAt;
  for (int k = 0; k < encoded.size(); ++k) {
    QByteArray* text = nullptr;
    QByteArray existing;
    int line = -1;
    if (const auto a = addedAt.constFind(encoded[k].folded); a != addedAt.constEnd()) {
      text = &added[*a];
    } else if (target && (line = target->keyLines.value(encoded[k].folded, -1)) >= 0) {
      const auto r = replaced.constFind(line);
      existing = r != replaced.constEnd() ? *r : doc->text(line);
      text = &existing;
    } else {
      addedAt.insert(encoded[k].folded, int(added.size()));
      added.append(encoded[k].line);
      continue;
    }
    const LineParts parts = partsOf(text->constData(), int(text->size()));
    if (decode(text->constData() + parts.valueAt, parts.valueLength) == values[k].second) continue;
    // Keep the key as the file spells it, and the spacing around the "=".
    qsizetype keep = parts.equals + 1;
    while (keep < text->size() && (text->at(keep) == ' ' || text->at(keep) == '\t')) ++keep;
    *text = text->left(keep) + encoded[k].value;
    if (line >= 0) replaced.insert(line, existing);
  }
  if (replaced.isEmpty() && added.isEmpty()) return true;

  const int lineCount = int(doc->lines.size());
  const int insertAt = target ? target->insertAt : lineCount;
  QByteArray out = doc->bytes.left(doc->bodyStart);
  out.reserve(doc->bytes.size() + 64 * added.size() + 64);
  auto addLines = [&] {
    if (!target) {
      if (lineCount > 0 && !doc->text(lineCount - 1).trimmed().isEmpty()) out += doc->eol;
      out += '[' + sectionBytes + ']' + doc->eol;
    }
    for (const QByteArray& text : added) out += text + doc->eol;
  };
  for (int i = 0; i < lineCount; ++i) {
    if (i == insertAt && !added.isEmpty()) addLines();
    const auto r = replaced.constFind(i);
    out += r != replaced.constEnd() ? *r : doc->text(i);
    QByteArray end = doc->lineEnd(i);
    // A last line without a line end gets one when lines follow it.
    if (end.isEmpty() && insertAt == lineCount && !added.isEmpty()) end = doc->eol;
    out += end;
  }
  if (insertAt == lineCount && !added.isEmpty()) addLines();
  if (!save(path_, std::move(out), &why)) {
    error_ = where + why;
    return false;
  }
  return true;
}

bool IniFile::removeKey(const QString& section, const QString& key) {
  error_.clear();
  QString why;
  const SnapshotPtr doc = load(path_, &why);
  if (!doc) {
    error_ = readError(path_, why);
    return false;
  }
  const int at = doc->sectionIndex.value(fold(section), -1);
  if (at < 0) return true;
  const QString folded = fold(key);
  bool changed = false;
  QByteArray out = without(
      *doc,
      [&](const Snapshot::Line& line) {
        return line.section == at && line.parts.kind == Kind::kKey &&
               fold(doc->name(line)) == folded;
      },
      &changed);
  if (!changed) return true;
  if (!save(path_, std::move(out), &why)) {
    error_ = writeError(path_, why);
    return false;
  }
  return true;
}

bool IniFile::removeSection(const QString& section) {
  error_.clear();
  QString why;
  const SnapshotPtr doc = load(path_, &why);
  if (!doc) {
    error_ = readError(path_, why);
    return false;
  }
  const int at = doc->sectionIndex.value(fold(section), -1);
  if (at < 0) return true;
  bool changed = false;
  QByteArray out = without(
      *doc, [&](const Snapshot::Line& line) { return line.section == at; }, &changed);
  if (!changed) return true;
  if (!save(path_, std::move(out), &why)) {
    error_ = writeError(path_, why);
    return false;
  }
  return true;
}

}  // namespace data
