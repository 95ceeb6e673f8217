// ZipCodeCount: see count_zip_codes.h.
#include "reports/count_zip_codes.h"

#include <QSaveFile>
#include <algorithm>
#include <chrono>

#include "data/record_cursor.h"
#include "data/short_key_tally.h"
#include "platform/ui.h"
#include "xbase/codepage.h"
#include "xbase/table.h"

namespace reports {

namespace {

// Keys are cut to this many bytes, so "12345-6789" and "12345" share one key.
constexpr size_t kKeyLength = 5;

struct Counted {
  std::string bytes;  // the key as the file holds it, for the order
  QString key;
  qint64 count;
};

void sortByBytes(std::vector<Counted>* keys) {
  // Plain character order of the file's bytes (std::string compares them
  // as unsigned char).
  std::sort(keys->begin(), keys->end(),
            [](const Counted& a, const Counted& b) { return a.bytes < b.bytes; });
}

}  // namespace

// Beyond the first digit, later characters are held only by the range ends. "12ABC" passes because
// '1' already sorts between '0' and '9', while "9ZZZZ" fails the upper end and "0 123" the lower
// one.
bool isValidZipKey(std::string_view key) {
  if (key.size() != kKeyLength || key[0] < '0' || key[0] > '9') return false;
  return key >= std::string_view("00000") && key <= std::string_view("99999-999");
}

QString formatCount(qint64 count) {
  const bool negative = count < 0;
  QString digits = QString::number(negative ? -count : count);
  // Commas go in from the right every three digits: for "1234567", i is 4 and then 1, giving
  // "1234,567" and then "1,234,567".
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, ',');
  return negative ? '-' + digits : digits;
}

QString zipCountLine(const QString& key, qint64 count) {
  // Keys are at most five bytes or BLANK, so they are padded: "12345" with 1234 gives "12345
  // 1,234".
  return key.leftJustified(10, ' ', true) + formatCount(count);
}

ZipCodeCount::ZipCodeCount(data::RecordCursor& cursor, platform::Ui& ui)
    : cursor_(cursor), ui_(ui) {}

// recordsRead_ is kept here; only DoTheSort resets it.
void ZipCodeCount::clear() {
  entries_.clear();
  finished_ = false;
}

ZipCodeCount::Outcome ZipCodeCount::DoTheSort(const Hooks& hooks) {
  clear();
  recordsRead_ = 0;
  xbase::Table* table = cursor_.table();
  if (!table) return Outcome::kFailed;
  // Order and record are saved before reading in record order. Both are restored after the loop,
  // whether it completed, failed or was cancelled.
  const int savedOrder = table->order();
  const uint32_t savedRecord = table->recno();
  cursor_.disableControls();

  using Clock = std::chrono::steady_clock;
  Clock::time_point lastPump = Clock::now();
  // Each call restarts the interval, so the timed check in the loop measures from the last pump,
  // whatever caused it.
  auto stopAsked = [&] {
    lastPump = Clock::now();
    return hooks.letEventsRun && hooks.letEventsRun();
  };
  auto show = [&](const QString& text) {
    if (hooks.status) hooks.status(text);
    return stopAsked();
  };

  // A file without a character ZIP field has every record under BLANK.
  const int zip = table->fieldIndex("ZIP");
  const xbase::FieldDef* zipField = nullptr;
  if (zip >= 0 && table->fields()[size_t(zip)].type == xbase::FieldType::kCharacter)
    zipField = &table->fields()[size_t(zip)];

  data::ShortKeyTally tally;
  qint64 blanks = 0;
  bool cancelled = false;
  // Record order reads the file front to back, the fastest way through it.
  xbase::Status s = table->setOrder(0);
  if (s) s = table->goTop();
  // The first status is also a first chance to stop before any record is read.
  if (s && show(QStringLiteral("Reading database records..."))) cancelled = true;
  while (s && !cancelled && !table->eof()) {
    std::string_view value;
    if (zipField) {
      // Only trailing blanks go. An all-blank ZIP counts as BLANK, while a leading blank stays in
      // the key and sends it among the other keys.
      value = table->recordBytes().substr(zipField->offset, zipField->length);
      while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    }
    if (value.empty()) {
      ++blanks;
    } else {
      tally.add(data::ShortKeyTally::pack(value.substr(0, kKeyLength)));
    }
    ++recordsRead_;
    s = table->skip(1);
    if (!s) break;
    // Progress shows on every hundredth record number. Between those, every sixteenth record
    // checks the clock and pumps events once kPumpIntervalMs has passed.
    if (table->recno() % 100 == 0) {
      cancelled = show(QStringLiteral("Reading record ") + QString::number(table->recno()));
    } else if ((recordsRead_ & 15) == 0 &&
               Clock::now() - lastPump >= std::chrono::milliseconds(kPumpIntervalMs)) {
      cancelled = stopAsked();
    }
  }
  table->setOrder(savedOrder);
  // A saved number of 0 leaves the cursor where reading ended.
  if (savedRecord > 0) cursor_.goTo(savedRecord);
  cursor_.enableControls();
  if (!s) {
    ui_.infoBox("Unable to read the address file " + cursor_.path() + ":\r\n" +
                QString::fromStdString(s.message()));
    return Outcome::kFailed;
  }
  // When cancelled, entries_ stays as clear() left it and finished_ stays false.
  if (cancelled) return Outcome::kCancelled;

  if (hooks.status) hooks.status(QStringLiteral("Sorting Zip Codes..."));
  const xbase::CodePage& codePage = table->codePage();
  std::vector<Counted> valid;
  std::vector<Counted> other;
  // Keys are classed and sorted on their raw bytes; only the shown text goes through the file's
  // code page.
  tally.forEach([&](uint64_t packed, qint64 count) {
    const std::string_view bytes = data::ShortKeyTally::unpack(packed);
    Counted c{std::string(bytes), QString::fromStdString(codePage.decode(bytes)), count};
    (isValidZipKey(bytes) ? valid : other).push_back(std::move(c));
  });
  sortByBytes(&valid);
  sortByBytes(&other);
  // Three more than the keys: two separators and BLANK.
  entries_.reserve(valid.size() + other.size() + 3);
  for (const Counted& c : valid) entries_.push_back({c.key, c.count});
  // Both separators go in even when one side has no keys.
  entries_.push_back({});
  entries_.push_back({});
  for (const Counted& c : other) entries_.push_back({c.key, c.count});
  if (blanks > 0) entries_.push_back({kBlankZipKey, blanks});
  finished_ = true;
  return Outcome::kCompleted;
}

QStringList ZipCodeCount::lines() const {
  QStringList out;
  out.reserve(qsizetype(entries_.size()));
  for (const ZipCountEntry& e : entries_)
    out << (e.separator() ? QString() : zipCountLine(e.key, e.count));
  return out;
}

QStringList ZipCodeCount::csvLines() const {
  QStringList out;
  for (const ZipCountEntry& e : entries_) {
    if (e.separator()) continue;
    // The report pads keys with blanks; a key's own trailing blanks cannot
    // be told from them there, so they go here too.
    QString key = e.key;
    while (key.endsWith(' ')) key.chop(1);
    // Trailing blanks are gone by now, so only a comma, a quote or a leading blank calls for
    // quotes: A"B becomes "A""B".
    if (key.contains(',') || key.contains('"') || key.startsWith(' ')) {
      key.replace(QStringLiteral("\""), QStringLiteral("\"\""));
      key = '"' + key + '"';
    }
    out << key + ',' + QString::number(e.count);
  }
  return out;
}

bool ZipCodeCount::writeCsv(const QString& path, QString* error) const {
  // The whole file is encoded before anything is opened, so one key the code page can't hold means
  // nothing is written.
  std::string bytes;
  for (const QString& line : csvLines()) {
    std::string encoded;
    const xbase::Status s =
        xbase::CodePage::windows1252().encode((line + "\r\n").toStdString(), &encoded);
    // section(',', 0, -2) drops only the count, so a quoted key holding a comma, as in "A,B",3,
    // shows as "A,B" with its quotes.
    if (!s) {
      *error = QStringLiteral(
                   "The ZIP code \"%1\" holds a character a Windows-1252 text file "
                   "cannot hold; no file was written.")
                   .arg(line.section(',', 0, -2));
      return false;
    }
    bytes += encoded;
  }
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
  // leaves any old file as it was.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit()) {
    *error = QStringLiteral("Unable to write the file \"%1\": %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

}  // namespace reports
