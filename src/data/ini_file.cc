#include "data/ini_file.h"

#include <QFile>
#include <QSaveFile>

#include "xbase/codepage.h"

namespace data {

namespace {

// One line of the file as it stands on disk. Lines that a change does not
// concern are written back from these bytes, so they come out exactly as
// they went in.
struct Line {
  QByteArray text;  // without its line end
  QByteArray eol;   // "\r\n", "\n", "\r", or "" for a last line without one
};

enum class Kind { kOther, kSection, kKey };

struct Parsed {
  Kind kind = Kind::kOther;
  QString name;   // section or key name
  QString value;  // key lines: the value without surrounding blanks
  int equals = -1;
};

QString decode(const QByteArray& bytes) {
  std::string utf8;
  xbase::CodePage::windows1252().decode(std::string_view(bytes.constData(), bytes.size()), &utf8);
  return QString::fromStdString(utf8);
}

Parsed parseLine(const QByteArray& bytes) {
  Parsed p;
  // Windows-1252 is one byte per character, so positions in the decoded
  // text are positions in the bytes.
  const QString s = decode(bytes);
  const QString t = s.trimmed();
  if (t.isEmpty()) return p;
  const QChar first = t.front();
  if (first == QLatin1Char('[')) {
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    p.kind = Kind::kSection;
    p.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    return p;
  }
  if (first == QLatin1Char(';') || first == QLatin1Char('#')) return p;
  const qsizetype eq = s.indexOf(QLatin1Char('='));
  if (eq < 0) return p;
  p.name = s.left(eq).trimmed();
  if (p.name.isEmpty()) return p;
  p.kind = Kind::kKey;
  p.value = s.mid(eq + 1).trimmed();
  p.equals = static_cast<int>(eq);
  return p;
}

bool sameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isBlank(const Line& line) {
  return line.text.trimmed().isEmpty();
}

// Editors that save text as UTF-8 often put this mark before the first line.
const QByteArray kUtf8Mark("\xEF\xBB\xBF");

class Document {
 public:
  QList<Line> lines;
  QByteArray eol = "\n";  // for new lines: the first line end the file uses
  // A byte-order mark the file starts with: not in the first line (it
  // would hide a section header there), but written back as it was.
  QByteArray mark;

  void parse(const QByteArray& bytes) {
    lines.clear();
    mark = bytes.startsWith(kUtf8Mark) ? kUtf8Mark : QByteArray();
    bool eolSeen = false;
    qsizetype start = mark.size();
    const qsizetype n = bytes.size();
    for (qsizetype i = start; i < n; ++i) {
      const char c = bytes[i];
      if (c != '\n' && c != '\r') continue;
      qsizetype end = i + 1;
      if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') end = i + 2;
      Line line{bytes.mid(start, i - start), bytes.mid(i, end - i)};
      if (!eolSeen) {
        eol = line.eol;
        eolSeen = true;
      }
      lines.append(line);
      start = end;
      i = end - 1;
    }
    if (start < n) lines.append(Line{bytes.mid(start), QByteArray()});
  }

  QByteArray bytes() const {
    QByteArray out = mark;
    for (const Line& line : lines) out += line.text + line.eol;
    return out;
  }

  // Calls f(index, parsed) for every key line of the section, in order.
  template <typename F>
  void forEachKey(const QString& section, F f) const {
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
      const Parsed p = parseLine(lines[i].text);
      if (p.kind == Kind::kSection)
        inSection = sameName(p.name, section);
      else if (inSection && p.kind == Kind::kKey)
        if (!f(i, p)) return;
    }
  }

  int findKey(const QString& section, const QString& key, Parsed* found = nullptr) const {
    int at = -1;
    forEachKey(section, [&](int i, const Parsed& p) {
      if (!sameName(p.name, key)) return true;
      at = i;
      if (found) *found = p;
      return false;
    });
    return at;
  }

  int findSection(const QString& section) const {
    for (int i = 0; i < lines.size(); ++i) {
      const Parsed p = parseLine(lines[i].text);
      if (p.kind == Kind::kSection && sameName(p.name, section)) return i;
    }
    return -1;
  }

  // Where a new key of the section at header goes: after its last key line,
  // so that comments and blank lines before the next section stay with it.
  int insertionPoint(int header) const {
    int last = header;
    for (int i = header + 1; i < lines.size(); ++i) {
      const Parsed p = parseLine(lines[i].text);
      if (p.kind == Kind::kSection) break;
      if (p.kind == Kind::kKey) last = i;
    }
    return last + 1;
  }

  void insert(int at, const QByteArray& text) {
    if (at > 0 && lines[at - 1].eol.isEmpty()) lines[at - 1].eol = eol;
    lines.insert(at, Line{text, eol});
  }

  void append(const QByteArray& text) { insert(static_cast<int>(lines.size()), text); }
};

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

// Reads the whole file; a missing file is an empty one. False only when a
// file that exists cannot be read, so that a write never replaces a file it
// could not see.
bool load(const QString& path, Document* doc, QString* error) {
  QFile file(path);
  if (!file.exists()) return true;
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  doc->parse(file.readAll());
  return true;
}

bool save(const QString& path, const Document& doc, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    *error = file.errorString();
    return false;
  }
  const QByteArray bytes = doc.bytes();
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    *error = file.errorString();
    file.cancelWriting();
    return false;
  }
  return true;
}

}  // namespace

bool IniFile::read(const QString& section, const QString& key, QString* value) const {
  Document doc;
  if (!load(path_, &doc, nullptr)) return false;
  Parsed p;
  if (doc.findKey(section, key, &p) < 0) return false;
  *value = p.value;
  return true;
}

QList<IniFile::KeyValue> IniFile::readSection(const QString& section) const {
  QList<KeyValue> out;
  Document doc;
  if (!load(path_, &doc, nullptr)) return out;
  doc.forEachKey(section, [&](int, const Parsed& p) {
    for (const KeyValue& kv : out)
      if (sameName(kv.first, p.name)) return true;
    out.append({p.name, p.value});
    return true;
  });
  return out;
}

QStringList IniFile::sectionNames() const {
  QStringList out;
  Document doc;
  if (!load(path_, &doc, nullptr)) return out;
  for (const Line& line : doc.lines) {
    const Parsed p = parseLine(line.text);
    if (p.kind == Kind::kSection && !out.contains(p.name, Qt::CaseInsensitive)) out.append(p.name);
  }
  return out;
}

bool IniFile::hasSection(const QString& section) const {
  return sectionNames().contains(section, Qt::CaseInsensitive);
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
  QList<QPair<QString, QByteArray>> encoded;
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
    encoded.append({key, keyBytes + '=' + valueBytes});
  }

  Document doc;
  if (!load(path_, &doc, &why)) {
    error_ = where + why;
    return false;
  }
  bool changed = false;
  for (int k = 0; k < values.size(); ++k) {
    const QString& key = encoded[k].first;
    Parsed p;
    const int at = doc.findKey(name, key, &p);
    if (at >= 0) {
      if (p.value == values[k].second) continue;
      // Keep the key as the file spells it, and the spacing around the "=".
      const QByteArray& old = doc.lines[at].text;
      qsizetype keep = p.equals + 1;
      while (keep < old.size() && (old[keep] == ' ' || old[keep] == '\t')) ++keep;
      const int valueAt = static_cast<int>(encoded[k].second.indexOf('=')) + 1;
      doc.lines[at].text = old.left(keep) + encoded[k].second.mid(valueAt);
      changed = true;
      continue;
    }
    const int header = doc.findSection(name);
    if (header >= 0) {
      doc.insert(doc.insertionPoint(header), encoded[k].second);
    } else {
      if (!doc.lines.isEmpty() && !isBlank(doc.lines.last())) doc.append(QByteArray());
      doc.append('[' + sectionBytes + ']');
      doc.append(encoded[k].second);
    }
    changed = true;
  }
  if (!changed) return true;
  if (!save(path_, doc, &why)) {
    error_ = where + why;
    return false;
  }
  return true;
}

bool IniFile::removeKey(const QString& section, const QString& key) {
  error_.clear();
  Document doc;
  QString why;
  if (!load(path_, &doc, &why)) {
    error_ =
        QStringLiteral("Unable to read the settings file ") + path_ + QStringLiteral(": ") + why;
    return false;
  }
  bool changed = false;
  for (int at; (at = doc.findKey(section, key)) >= 0; changed = true) doc.lines.removeAt(at);
  if (!changed) return true;
  if (!save(path_, doc, &why)) {
    error_ =
        QStringLiteral("Unable to write the settings file ") + path_ + QStringLiteral(": ") + why;
    return false;
  }
  return true;
}

bool IniFile::removeSection(const QString& section) {
  error_.clear();
  Document doc;
  QString why;
  if (!load(path_, &doc, &why)) {
    error_ =
        QStringLiteral("Unable to read the settings file ") + path_ + QStringLiteral(": ") + why;
    return false;
  }
  bool changed = false;
  bool inSection = false;
  for (int i = 0; i < doc.lines.size();) {
    const Parsed p = parseLine(doc.lines[i].text);
    if (p.kind == Kind::kSection) inSection = sameName(p.name, section);
    if (inSection) {
      doc.lines.removeAt(i);
      changed = true;
    } else {
      ++i;
    }
  }
  if (!changed) return true;
  if (!save(path_, doc, &why)) {
    error_ =
        QStringLiteral("Unable to write the settings file ") + path_ + QStringLiteral(": ") + why;
    return false;
  }
  return true;
}

}  // namespace data
