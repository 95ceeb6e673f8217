#include "utilities/ascii_import.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstring>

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

// What a first pass over the whole file finds: its encoding, and whether
// it holds a NUL byte (no text file does).
struct FileKind {
  bool utf8 = false;
  bool nul = false;
};

FileKind fileKind(const QString& path) {
  FileKind kind;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return kind;
  QByteArray carry;
  bool valid = true;
  bool beyondAscii = false;
  bool bom = false;
  bool first = true;
  while (!file.atEnd()) {
    QByteArray chunk = carry + file.read(kChunk);
    if (chunk.size() == carry.size()) break;
    if (first && chunk.startsWith(kBom)) bom = true;
    first = false;
    if (std::memchr(chunk.constData(), '\0', size_t(chunk.size()))) {
      kind.nul = true;
      return kind;
    }
    if (bom || !valid) {
      carry.clear();
      continue;
    }
    const qsizetype tail = file.atEnd() ? 0 : unfinishedTail(chunk);
    carry = chunk.right(tail);
    chunk.chop(tail);
    if (!xbase::isValidUtf8(std::string_view(chunk.constData(), size_t(chunk.size())))) {
      valid = false;
      continue;
    }
    if (!beyondAscii)
      for (char ch : chunk)
        if (static_cast<unsigned char>(ch) >= 0x80) {
          beyondAscii = true;
          break;
        }
  }
  kind.utf8 = bom || (valid && beyondAscii && carry.isEmpty());
  return kind;
}

}  // namespace

bool csvFileIsUtf8(const QString& path) {
  return fileKind(path).utf8;
}

// --- CsvFileReader

bool CsvFileReader::open(const QString& path) {
  const FileKind kind = fileKind(path);
  binary_ = kind.nul;
  if (binary_) {
    file_.close();
    return false;
  }
  return openAs(path, kind.utf8);
}

bool CsvFileReader::openAs(const QString& path, bool utf8) {
  file_.close();
  utf8_ = utf8;
  file_.setFileName(path);
  buffer_.clear();
  base_ = 0;
  at_ = 0;
  atEnd_ = false;
  failedUpTo_ = -1;
  unclean_ = 0;
  returned_ = 0;
  vCardReader_.reset();
  cardsDone_ = false;
  vCards_ = false;
  if (!file_.open(QIODevice::ReadOnly)) return false;
  if (path.endsWith(".vcf", Qt::CaseInsensitive) || looksLikeVCard(file_.peek(64))) {
    vCards_ = true;
    vCardReader_ = std::make_unique<VCardReader>();
  }
  readMore();
  if (buffer_.startsWith(kBom)) at_ = 3;
  return file_.error() == QFile::NoError;
}

bool CsvFileReader::readMore() {
  if (atEnd_) return false;
  const QByteArray more = file_.read(kChunk);
  if (more.isEmpty()) {
    atEnd_ = true;
    return false;
  }
  buffer_ += more;
  return true;
}

void CsvFileReader::compact() {
  // Only between lines, so that the offsets of a line being read hold.
  if (at_ < kChunk) return;
  buffer_.remove(0, at_);
  base_ += at_;
  at_ = 0;
}

// The offset of the line feed ending the line that goes on at from, or the
// buffer's end when the file ends first; -1 when the line (from lineStart)
// grows longer than kMostCsvLineBytes.
qsizetype CsvFileReader::lineEnd(qsizetype from, qsizetype lineStart) {
  for (;;) {
    const char* d = buffer_.constData();
    if (from < buffer_.size())
      if (const void* nl = std::memchr(d + from, '\n', size_t(buffer_.size() - from)))
        return static_cast<const char*>(nl) - d;
    from = buffer_.size();
    if (from - lineStart > kMostCsvLineBytes) return -1;
    if (!readMore()) return from;
  }
}

qsizetype CsvFileReader::withoutCr(qsizetype start, qsizetype end) const {
  return end > start && buffer_[end - 1] == '\r' ? end - 1 : end;
}

CsvFileReader::Result CsvFileReader::record(qsizetype* begin, qsizetype* end) {
  compact();
  if (at_ >= buffer_.size() && !readMore())
    return file_.error() != QFile::NoError ? Result::kError : Result::kEnd;
  const qsizetype start = at_;
  const qsizetype nl = lineEnd(start, start);
  if (nl < 0 || file_.error() != QFile::NoError) return Result::kError;
  const qsizetype next = nl < buffer_.size() ? nl + 1 : nl;
  *begin = start;
  *end = withoutCr(start, nl);
  at_ = next;
  if (!csvLineOpen(QByteArrayView(buffer_.constData() + start, *end - start))) return Result::kLine;
  // A quoted value goes on past the line end. A stray quote must not take
  // the lines after it, so the lines are joined only while they still read
  // as one line; otherwise this line stands alone.
  qsizetype joinedEnd = 0, failedAt = 0;
  if (base_ + nl >= failedUpTo_ && nl < buffer_.size()) {
    if (joinLines(start, nl + 1, &joinedEnd, &failedAt)) {
      *end = joinedEnd;
      return file_.error() != QFile::NoError ? Result::kError : Result::kLine;
    }
    failedUpTo_ = std::max(failedUpTo_, base_ + failedAt);
  }
  at_ = next;
  ++unclean_;
  return file_.error() != QFile::NoError ? Result::kError : Result::kLine;
}

// From the start of the line at from, inside a quoted value that began on
// an earlier line: true with *end (and at_ past the line end) when the
// value closes with a comma or the line's end after it and the lines read
// as one up to a line end outside quotes; false with *failedAt where they
// stopped doing so.
bool CsvFileReader::joinLines(qsizetype start, qsizetype from, qsizetype* end,
                              qsizetype* failedAt) {
  qsizetype p = from;
  for (;;) {
    qsizetype quote = -1;
    for (;;) {
      const char* d = buffer_.constData();
      if (p < buffer_.size())
        if (const void* q = std::memchr(d + p, '"', size_t(buffer_.size() - p))) {
          quote = static_cast<const char*>(q) - d;
          break;
        }
      p = buffer_.size();
      if (p - start > kMostCsvLineBytes || !readMore()) {
        *failedAt = p;
        return false;
      }
    }
    if (quote - start > kMostCsvLineBytes) {
      *failedAt = quote;
      return false;
    }
    while (quote + 2 >= buffer_.size() && readMore()) {
    }
    const qsizetype n = buffer_.size();
    const char after = quote + 1 < n ? buffer_[quote + 1] : '\n';
    if (quote + 1 < n && after == '"') {  // a doubled quote stands for one
      p = quote + 2;
      continue;
    }
    if (quote + 1 >= n || after == '\n' ||
        (after == '\r' && (quote + 2 >= n || buffer_[quote + 2] == '\n'))) {
      *end = quote + 1;
      at_ = std::min(n, quote + (after == '\r' ? 3 : 2));
      return true;
    }
    if (after != ',') {
      *failedAt = quote;
      return false;
    }
    // The rest of the line, from the value after the comma.
    const qsizetype nl = lineEnd(quote + 2, start);
    if (nl < 0) {
      *failedAt = buffer_.size();
      return false;
    }
    const qsizetype stop = withoutCr(quote + 2, nl);
    if (!csvLineOpen(QByteArrayView(buffer_.constData() + quote + 2, stop - quote - 2))) {
      *end = stop;
      at_ = nl < buffer_.size() ? nl + 1 : nl;
      return true;
    }
    if (nl >= buffer_.size()) {
      *failedAt = nl;
      return false;
    }
    p = nl + 1;
  }
}

CsvFileReader::Result CsvFileReader::cardLine(QByteArray* line, bool* cut) {
  compact();
  *cut = false;
  if (at_ >= buffer_.size() && !readMore())
    return file_.error() != QFile::NoError ? Result::kError : Result::kEnd;
  const qsizetype start = at_;
  const qsizetype nl = lineEnd(start, start);
  if (file_.error() != QFile::NoError) return Result::kError;
  if (nl >= 0) {
    const qsizetype stop = withoutCr(start, nl);
    line->setRawData(buffer_.constData() + start, stop - start);
    at_ = nl < buffer_.size() ? nl + 1 : nl;
    return Result::kLine;
  }
  // A line too long to keep: its start tells the card reader what it
  // continues; the rest is passed over.
  *line = buffer_.mid(start, 64);
  *cut = true;
  for (;;) {
    at_ = buffer_.size();
    compact();
    if (!readMore()) return file_.error() != QFile::NoError ? Result::kError : Result::kLine;
    if (const void* nlAt =
            std::memchr(buffer_.constData() + at_, '\n', size_t(buffer_.size() - at_))) {
      at_ = static_cast<const char*>(nlAt) - buffer_.constData() + 1;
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
  const Result r = read(values);
  if (r == Result::kLine) ++returned_;
  return r;
}

// The next line; its values are split and decoded only when asked for.
CsvFileReader::Result CsvFileReader::read(QStringList* values) {
  if (values) values->clear();
  if (vCards_) {
    QStringList row;
    for (;;) {
      if (vCardReader_->takeRow(values ? values : &row)) return Result::kLine;
      if (cardsDone_) return Result::kEnd;
      QByteArray line;
      bool cut = false;
      const Result r = cardLine(&line, &cut);
      if (r == Result::kError) return r;
      if (r == Result::kEnd) {
        vCardReader_->finish();
        cardsDone_ = true;
      } else {
        vCardReader_->addLine(line, cut);
      }
    }
  }
  qsizetype begin = 0, end = 0;
  const Result r = record(&begin, &end);
  if (r != Result::kLine || !values) return r;
  const QList<QByteArray> fields =
      splitCsvLine(QByteArray::fromRawData(buffer_.constData() + begin, end - begin));
  values->reserve(fields.size());
  for (const QByteArray& field : fields) values->append(decode(field));
  return Result::kLine;
}

qint64 CsvFileReader::countLines() {
  // A reader of its own reads the file through once more: the lines are
  // found exactly as next() finds them.
  CsvFileReader counter;
  if (!counter.openAs(file_.fileName(), utf8_)) return 0;
  qint64 count = 0;
  while (counter.read(nullptr) == Result::kLine) ++count;
  return std::max<qint64>(0, count - returned_);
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
  } else if (reader.binary()) {
    ui_.infoBox("This does not look like a text file");
    return false;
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

namespace {

// A column title as spreadsheets and address books write it, reduced to
// its letters and digits in lower case: "E-mail Address" is "emailaddress".
QString titleKey(const QString& title) {
  QString key;
  for (const QChar c : title)
    if (c.isLetterOrNumber()) key += c.toLower();
  return key;
}

// Column titles other programs give the address fields, by field name.
QString fieldOfCommonTitle(const QString& title) {
  static const QHash<QString, QString> fields = {
      {"last", "LNAME"},         {"surname", "LNAME"},       {"familyname", "LNAME"},
      {"lastname", "LNAME"},     {"first", "FNAME"},         {"firstname", "FNAME"},
      {"givenname", "FNAME"},    {"middlename", "MIDDLE"},   {"middleinitial", "MIDDLE"},
      {"company", "ORG"},        {"organisation", "ORG"},    {"organization", "ORG"},
      {"address", "STREET"},     {"address1", "STREET"},     {"addressline1", "STREET"},
      {"streetaddress", "STREET"}, {"address2", "STREET2"},  {"addressline2", "STREET2"},
      {"town", "CITY"},          {"province", "STATE"},      {"stateprovince", "STATE"},
      {"region", "STATE"},       {"zipcode", "ZIP"},         {"postcode", "ZIP"},
      {"postalcode", "ZIP"},     {"email", "EMAIL"},         {"emailaddress", "EMAIL"},
      {"phone", "PHONE"},        {"telephone", "PHONE"},     {"phonenumber", "PHONE"},
      {"notes", "MEMO"},         {"note", "MEMO"},
  };
  return fields.value(titleKey(title));
}

}  // namespace

QStringList AsciiImport::headerPairs() const {
  if (rows_.isEmpty() || vCards_) return {};
  const QList<PairingDestination> destinations = importDestinations(*engine_.cursor());
  QStringList labels(fieldCount_);
  int named = 0;
  for (int i = 0; i < fieldCount_; ++i) {
    const QString name = rows_.first()[i].trimmed();
    if (name.isEmpty()) continue;
    const QString common = fieldOfCommonTitle(name);
    for (const PairingDestination& d : destinations) {
      if (d.label.compare(name, Qt::CaseInsensitive) != 0 &&
          d.field.compare(name, Qt::CaseInsensitive) != 0 &&
          d.field.compare(common, Qt::CaseInsensitive) != 0)
        continue;
      if (labels.contains(d.label)) break;  // each destination once
      labels[i] = d.label;
      ++named;
      break;
    }
  }
  return named >= 2 || (named == 1 && fieldCount_ == 1) ? labels : QStringList();
}

namespace {

// Bytes Windows-1252 gives no character: other programs refuse to read
// them, so they are never written.
bool undefinedIn1252(char32_t c) {
  return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// True when text holds what a plain attempt to store it would get wrong:
// characters beyond the basic plane (a cut could split their two halves)
// and bytes Windows-1252 leaves undefined.
bool needsReplacing(const QString& text, const xbase::CodePage& codePage) {
  const bool windows1252 = codePage.id() == 1252;
  return std::any_of(text.begin(), text.end(), [&](QChar c) {
    return c.isSurrogate() || (windows1252 && undefinedIn1252(c.unicode()));
  });
}

}  // namespace

QString storableText(const QString& text, const xbase::CodePage& codePage, bool* changed) {
  *changed = false;
  QString kept;
  kept.reserve(text.size());
  std::string bytes;
  for (qsizetype i = 0; i < text.size();) {
    // A whole character: one beyond the basic plane is a pair of halves.
    const QChar ch = text[i];
    const qsizetype n =
        ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
    const char32_t c = n == 2 ? QChar::surrogateToUcs4(ch, text[i + 1]) : ch.unicode();
    const QString one = text.mid(i, n);
    i += n;
    bool fits = c < 0x80;
    if (!fits && !ch.isSurrogate() && !(codePage.id() == 1252 && undefinedIn1252(c)))
      fits = bool(codePage.encode(one.toStdString(), &bytes));
    if (fits) {
      kept += one;
    } else {
      kept += QChar('?');
      *changed = true;
    }
  }
  return kept;
}

QString valueCountLines(const ValueCounts& c) {
  QString text;
  auto add = [&](int n, const char* line) {
    if (n > 0) text += "\n" + QString::number(n) + line;
  };
  add(c.cut, " values were longer than their field and were cut.");
  add(c.badDates, " values were not valid dates and were left empty.");
  add(c.unstorable,
      " values held characters this address file cannot store; each such character was "
      "replaced by \"?\".");
  add(c.unclean, " lines had a quote that was not closed; each was read as a line of its own.");
  add(c.skippedCards, " address cards had no name, organisation or address and were left out.");
  return text;
}

bool AsciiImport::setValue(const Target& target, const QString& text, Outcome* out) {
  xbase::Table* table = engine_.cursor()->table();
  QString value = text;
  if (target.date) {
    value = data::dateToStored(text);
    if (value.isEmpty()) {
      if (!text.trimmed().isEmpty()) ++out->badDates;
      return true;
    }
  }
  bool cut = false;
  auto fit = [&](QString v) {
    if (!target.memo && v.size() > target.width) {
      cut = true;
      v.truncate(target.width);
    }
    return v;
  };
  auto put = [&](const QString& v) {
    const QByteArray utf8 = v.toUtf8();
    const std::string_view bytes(utf8.constData(), size_t(utf8.size()));
    return target.memo ? table->setMemo(target.index, bytes) : table->setText(target.index, bytes);
  };
  const xbase::CodePage& codePage = table->codePage();
  if (!needsReplacing(value, codePage)) {
    const xbase::Status s = put(fit(value));
    if (s.code() != xbase::Code::kEncoding) {
      if (s && cut) ++out->cut;
      return bool(s);
    }
  }
  // A character the file's code page has no place for becomes "?" (and
  // the user is told how many values had one) rather than losing the record.
  bool changed = false;
  value = storableText(value, codePage, &changed);
  ++out->unstorable;
  cut = false;
  const xbase::Status s = put(fit(value));
  if (s && cut) ++out->cut;
  return bool(s);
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
    // The gauge is paced; a finished import shows it full.
    if (progress && out.end == End::kComplete) progress(100);
    out.unclean = reader.uncleanLines();
    out.skippedCards = reader.skippedCards();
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
  return text + valueCountLines({o.cut, o.badDates, o.unstorable, o.unclean, o.skippedCards});
}

bool AsciiImport::rebuildIndexes(const xbase::ProgressFn& gauge) {
  engine_.setGaugeHook(gauge);
  data::AddressFiles files(ui_);
  const bool ok = files.buildAddressTags(*engine_.cursor(), engine_);
  engine_.setGaugeHook(nullptr);
  return ok;
}

}  // namespace utilities
