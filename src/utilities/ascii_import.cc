#include "utilities/ascii_import.h"

#include <QFileInfo>
#include <algorithm>

#include "data/address_file.h"
#include "data/stored_date.h"
#include "data/text_helpers.h"
#include "utilities/csv_format.h"
#include "utilities/progress_pacer.h"
#include "utilities/vcard_reader.h"
#include "xbase/codepage.h"
#include "xbase/table.h"

namespace utilities {

namespace {

constexpr qint64 kChunk = 1 << 20;
const char kBom[] = "\xEF\xBB\xBF";

// Bytes at the end of chunk that start a UTF-8 sequence the chunk does not
// finish: they are checked with the next chunk.
qsizetype unfinishedTail(const QByteArray& chunk) {
  const qsizetype n = chunk.size();
  for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
    const auto b = static_cast<unsigned char>(chunk[n - back]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const int need = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
    return need > back ? back : 0;
  }
  return 0;
}

}  // namespace

bool csvFileIsUtf8(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QByteArray carry;
  bool beyondAscii = false;
  bool first = true;
  while (!file.atEnd()) {
    QByteArray chunk = carry + file.read(kChunk);
    if (chunk.size() == carry.size()) break;
    if (first && chunk.startsWith(kBom)) return true;
    first = false;
    const qsizetype tail = file.atEnd() ? 0 : unfinishedTail(chunk);
    carry = chunk.right(tail);
    chunk.chop(tail);
    if (!xbase::isValidUtf8(std::string_view(chunk.constData(), size_t(chunk.size()))))
      return false;
    if (!beyondAscii)
      for (char ch : chunk)
        if (static_cast<unsigned char>(ch) >= 0x80) {
          beyondAscii = true;
          break;
        }
  }
  return beyondAscii && carry.isEmpty();
}

// --- CsvFileReader

bool CsvFileReader::open(const QString& path) {
  file_.close();
  utf8_ = csvFileIsUtf8(path);
  file_.setFileName(path);
  buffer_.clear();
  at_ = 0;
  atEnd_ = false;
  if (!file_.open(QIODevice::ReadOnly)) return false;
  vCards_ = false;
  cards_.clear();
  nextCard_ = 0;
  if (path.endsWith(".vcf", Qt::CaseInsensitive) || looksLikeVCard(file_.peek(64))) {
    vCards_ = true;
    if (file_.size() > kMostVCardFileBytes) return false;
    cards_ = readVCards(file_.readAll());
    return file_.error() == QFile::NoError;
  }
  if (utf8_) {
    fill();
    if (buffer_.startsWith(kBom)) at_ = 3;
  }
  return true;
}

bool CsvFileReader::fill() {
  if (atEnd_) return false;
  buffer_.remove(0, at_);
  at_ = 0;
  const QByteArray more = file_.read(kChunk);
  if (more.isEmpty()) {
    atEnd_ = true;
    return false;
  }
  buffer_ += more;
  return true;
}

CsvFileReader::Result CsvFileReader::rawLine(QByteArray* line) {
  line->clear();
  if (at_ >= buffer_.size() && !fill())
    return file_.error() != QFile::NoError ? Result::kError : Result::kEnd;
  for (;;) {
    const qsizetype nl = buffer_.indexOf('\n', at_);
    if (nl >= 0) {
      qsizetype end = nl;
      if (end > at_ && buffer_[end - 1] == '\r') --end;
      line->append(buffer_.constData() + at_, end - at_);
      at_ = nl + 1;
      return line->size() > kMostCsvLineBytes ? Result::kError : Result::kLine;
    }
    if (buffer_.size() - at_ > kMostCsvLineBytes) return Result::kError;
    if (!fill()) {
      if (file_.error() != QFile::NoError) return Result::kError;
      // The last line has no line end.
      qsizetype end = buffer_.size();
      if (end > at_ && buffer_[end - 1] == '\r') --end;
      line->append(buffer_.constData() + at_, end - at_);
      at_ = buffer_.size();
      return Result::kLine;
    }
  }
}

QString CsvFileReader::decode(const QByteArray& bytes) const {
  if (utf8_) return QString::fromUtf8(bytes);
  // Windows-1252 is Latin-1 but for 0x80-0x9F: text without those bytes
  // (nearly every value) takes Qt's direct Latin-1 conversion.
  if (std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x80 && b <= 0x9F;
      }))
    return QString::fromLatin1(bytes);
  std::string text;
  xbase::CodePage::windows1252().decode(std::string_view(bytes.constData(), size_t(bytes.size())),
                                        &text);
  return QString::fromStdString(text);
}

CsvFileReader::Result CsvFileReader::next(QStringList* values) {
  values->clear();
  if (vCards_) {
    if (nextCard_ >= cards_.size()) return Result::kEnd;
    *values = cards_[nextCard_++];
    return Result::kLine;
  }
  QByteArray line;
  Result r = rawLine(&line);
  if (r != Result::kLine) return r;
  // A quoted value holding a line break goes on in the next line.
  while (csvLineOpen(line)) {
    QByteArray more;
    const Result m = rawLine(&more);
    if (m == Result::kError) return m;
    if (m == Result::kEnd) break;
    line += '\n';
    line += more;
    if (line.size() > kMostCsvLineBytes) return Result::kError;
  }
  const QList<QByteArray> fields = splitCsvLine(line);
  values->reserve(fields.size());
  for (const QByteArray& field : fields) values->append(decode(field));
  return Result::kLine;
}

qint64 CsvFileReader::countLines() {
  if (vCards_) return cards_.size() - nextCard_;
  const qint64 filePos = file_.pos();
  const QByteArray buffer = buffer_;
  const qsizetype at = at_;
  const bool atEnd = atEnd_;
  // Lines as next() reads them, without splitting or decoding them.
  qint64 count = 0;
  QByteArray line, more;
  while (rawLine(&line) == Result::kLine) {
    while (csvLineOpen(line) && rawLine(&more) == Result::kLine) {
      line += '\n';
      line += more;
      if (line.size() > kMostCsvLineBytes) break;
    }
    ++count;
  }
  file_.seek(filePos);
  buffer_ = buffer;
  at_ = at;
  atEnd_ = atEnd;
  return count;
}

// --- Destinations

QList<PairingDestination> importDestinations(const data::RecordCursor& cursor) {
  QList<PairingDestination> out;
  for (const data::PersistentField& f : cursor.fields()) {
    if (f.calculated) continue;
    const bool text = f.kind == data::FieldKind::kText && f.visible;
    const bool always = f.name.compare("DATE", Qt::CaseInsensitive) == 0 ||
                        f.name.compare("MEMO", Qt::CaseInsensitive) == 0;
    if (text || always) out.append({f.label.isEmpty() ? f.name : f.label, f.name});
  }
  return out;
}

QString fieldByDisplayLabel(const data::RecordCursor& cursor, const QString& label) {
  for (const PairingDestination& d : importDestinations(cursor))
    if (d.label.compare(label, Qt::CaseInsensitive) == 0) return d.field;
  return QString();
}

// --- AsciiImport

bool AsciiImport::sample(const QString& path) {
  path_ = path;
  fieldCount_ = 0;
  rows_.clear();
  longest_.clear();
  pairs_.clear();
  pairsExist_ = false;
  skipFirstLine_ = false;
  vCards_ = false;
  CsvFileReader reader;
  QList<QStringList> lines;
  if (reader.open(path)) {
    vCards_ = reader.vCards();
    QStringList values;
    while (lines.size() < kAsciiSampleLines && reader.next(&values) == CsvFileReader::Result::kLine)
      lines.append(values);
  }
  // A card file of a single card is a whole address; a text file needs two
  // lines.
  if (lines.size() < (vCards_ ? 1 : 2)) {
    vCards_ = false;
    ui_.infoBox("Unable to import from this file");
    return false;
  }
  fieldCount_ = int(std::min<qsizetype>(lines.first().size(), kMostAsciiFields));
  longest_ = QList<int>(fieldCount_, 0);
  for (QStringList line : lines) {
    line.resize(fieldCount_);
    for (int i = 0; i < fieldCount_; ++i) {
      line[i].truncate(kMostAsciiValueChars);
      longest_[i] = std::max(longest_[i], int(line[i].size()));
    }
    rows_.append(line);
  }
  pairs_ = QStringList(fieldCount_);
  if (vCards_) {
    const QList<PairingDestination> destinations = importDestinations(*engine_.cursor());
    for (int i = 0; i < fieldCount_; ++i)
      for (const PairingDestination& d : destinations)
        if (d.field == QLatin1String(kVCardColumns[i].field)) pairs_[i] = d.label;
    pairsExist_ = true;
  }
  return true;
}

QStringList AsciiImport::fieldNames() const {
  QStringList names;
  for (int i = 1; i <= fieldCount_; ++i)
    names << (vCards_ ? QString::fromLatin1(kVCardColumns[i - 1].name)
                      : "Field " + QString::number(i));
  return names;
}

void AsciiImport::setPairs(const QStringList& labels) {
  pairs_ = labels;
  pairs_.resize(fieldCount_);
  pairsExist_ = true;
}

int AsciiImport::pairCount() const {
  int n = 0;
  for (const QString& p : pairs_) n += p.isEmpty() ? 0 : 1;
  return n;
}

QString AsciiImport::matchedFieldName(const QString& label) const {
  for (int i = 0; i < pairs_.size(); ++i)
    if (!label.isEmpty() && pairs_[i].compare(label, Qt::CaseInsensitive) == 0)
      return fieldNames()[i];
  return QString();
}

QStringList AsciiImport::headerPairs() const {
  if (rows_.isEmpty() || vCards_) return {};
  const QList<PairingDestination> destinations = importDestinations(*engine_.cursor());
  QStringList labels(fieldCount_);
  int named = 0;
  for (int i = 0; i < fieldCount_; ++i) {
    const QString name = rows_.first()[i].trimmed();
    if (name.isEmpty()) continue;
    for (const PairingDestination& d : destinations) {
      if (d.label.compare(name, Qt::CaseInsensitive) != 0 &&
          d.field.compare(name, Qt::CaseInsensitive) != 0)
        continue;
      if (labels.contains(d.label)) break;  // each destination once
      labels[i] = d.label;
      ++named;
      break;
    }
  }
  return named >= 2 || (named == 1 && fieldCount_ == 1) ? labels : QStringList();
}

bool AsciiImport::setValue(const Target& target, const QString& text, Outcome* out) {
  xbase::Table* table = engine_.cursor()->table();
  QString value = target.date ? data::dateToStored(text) : text;
  if (!target.memo && value.size() > target.width) {
    ++out->cut;
    value.truncate(target.width);
  }
  auto put = [&](const QString& v) {
    const QByteArray utf8 = v.toUtf8();
    const std::string_view bytes(utf8.constData(), size_t(utf8.size()));
    return target.memo ? table->setMemo(target.index, bytes) : table->setText(target.index, bytes);
  };
  xbase::Status s = put(value);
  if (s.code() != xbase::Code::kEncoding) return bool(s);
  // A character the file's code page has no place for becomes "?" (and
  // the user is told how many values had one) rather than losing the record.
  ++out->unstorable;
  const xbase::CodePage& codePage = table->codePage();
  QString kept;
  for (const QChar ch : value)
    kept += data::firstUnstorable(QString(ch), codePage).isEmpty() ? ch : QChar('?');
  return bool(put(kept));
}

AsciiImport::Outcome AsciiImport::run(const Progress& progress, const StatusLine& status) {
  Outcome out;
  data::RecordCursor& c = *engine_.cursor();
  xbase::Table* table = c.table();
  if (!table || fieldCount_ == 0) return out;
  // The index file goes: keeping 26 tags in step record by record would
  // cost more than building them once afterwards.
  if (table->orderCount() > 0) {
    const QString index = QString::fromStdString(table->indexName(1));
    engine_.closeIndexes();
    if (!index.isEmpty()) QFile::remove(index);
  }
  c.disableControls();
  if (status) status("Counting total lines");
  CsvFileReader reader;
  if (!reader.open(path_)) {
    out.end = End::kReadError;
  } else {
    const qint64 total = std::max<qint64>(1, reader.countLines());
    if (status) status("Importing records");
    // Where each paired column goes, worked out once.
    QList<Target> targets;
    for (int i = 0; i < fieldCount_; ++i) {
      if (pairs_[i].isEmpty()) continue;
      const QString field = fieldByDisplayLabel(c, pairs_[i]);
      const int index = field.isEmpty() ? -1 : table->fieldIndex(field.toStdString());
      if (index < 0) continue;
      const xbase::FieldDef& def = table->fields()[size_t(index)];
      targets.append({i, index, int(def.length), def.isMemo(),
                      field.compare("DATE", Qt::CaseInsensitive) == 0});
    }
    // One import is one operation: the records go to the file in blocks.
    const uint32_t before = table->recordCount();
    (void)table->beginBlockAppend();
    ProgressPacer pacer;
    QStringList values;
    bool first = true;
    for (;;) {
      const CsvFileReader::Result r = reader.next(&values);
      if (r == CsvFileReader::Result::kEnd) break;
      if (r == CsvFileReader::Result::kError) {
        out.end = End::kReadError;
        break;
      }
      if (first && skipFirstLine_) {
        first = false;
        continue;
      }
      first = false;
      bool ok = bool(c.append());
      for (const Target& target : targets) {
        if (!ok) break;
        if (target.column >= values.size() || values[target.column].isEmpty()) continue;
        ok = setValue(target, values[target.column], &out);
      }
      if (ok) ok = bool(c.post());
      if (!ok) {
        c.cancel();
        out.end = End::kWriteError;
        break;
      }
      ++out.imported;
      if (progress && pacer.due() && !progress(int(qint64(out.imported) * 100 / total))) {
        out.end = End::kCancelled;
        break;
      }
    }
    if (!table->endBlockAppend() && out.end == End::kComplete) out.end = End::kWriteError;
    // Only what reached the file counts: a block the disk refused is not
    // imported.
    out.imported = int(table->recordCount() - before);
    reader.close();
  }
  c.enableControls();
  if (status) status(QString());
  return out;
}

QString AsciiImport::message(const Outcome& o) {
  const QString n = QString::number(o.imported);
  QString text;
  switch (o.end) {
    case End::kReadError:
      text = "Unknown error reading ASCII file after importing " + n + " records.";
      break;
    case End::kWriteError:
      text = "Unknown error writing to data file after importing " + n + " records.";
      break;
    case End::kCancelled:
      text = "Import cancelled after importing " + n + " records.";
      break;
    case End::kComplete:
      text = "Import complete. Imported " + n + " records.";
      break;
  }
  if (o.cut > 0)
    text += "\n" + QString::number(o.cut) + " values were longer than their field and were cut.";
  if (o.unstorable > 0)
    text += "\n" + QString::number(o.unstorable) +
            " values held characters this address file cannot store; each such character was "
            "replaced by \"?\".";
  return text;
}

bool AsciiImport::rebuildIndexes(const xbase::ProgressFn& gauge) {
  engine_.setGaugeHook(gauge);
  data::AddressFiles files(ui_);
  const bool ok = files.buildAddressTags(*engine_.cursor(), engine_);
  engine_.setGaugeHook(nullptr);
  return ok;
}

}  // namespace utilities
