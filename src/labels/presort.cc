/*
 * Builds the presort file and reads it back. readRecords tallies each address record's upper-cased
 * ZIP key, and presortLines groups the tally into 5-digit packages, 3-digit packages, ADC sections
 * and an unknown section, each under a "**" header line. writeFile stores the lines in
 * Windows-1252 with CR LF endings. doTheSort runs these steps in order, restores the table's order
 * and record, and deletes the file whenever a step fails or is cancelled. The read-side helpers
 * serve callers that print from the file.
 */
#include "labels/presort.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <chrono>
#include <vector>

#include "data/short_key_tally.h"
#include "labels/presort_adc_table.h"
#include "xbase/codepage.h"
#include "xbase/table.h"

namespace labels {

namespace {

// Only the first five characters of a ZIP count, so "29215-1234" is tallied as "29215".
constexpr int kKeyLength = 5;
constexpr int kPrefixLength = 3;
// Ten pieces or more make a package.
constexpr qint64 kPackageMinimum = 10;

// Appends the five-character keys of keys[from, to), with to exclusive.
void appendKeys(QStringList* out, const std::vector<const ZipTally*>& keys, size_t from,
                size_t to) {
  for (size_t i = from; i < to; ++i) out->append(keys[i]->key.left(kKeyLength));
}

}  // namespace

QString presortFilePath(const QString& programFolder) {
  return programFolder + kPresortFileName;
}

// A missing or unreadable file gives an empty list. Lines split on CR LF, so "A\r\nB\r\n" gives
// "A" and "B".
QStringList readPresortFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  std::string text;
  xbase::CodePage::windows1252().decode(std::string_view(bytes.constData(), size_t(bytes.size())),
                                        &text);
  QStringList lines = QString::fromStdString(text).split(QStringLiteral("\r\n"));
  // The file ends its last line too; that leaves no line behind it.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

bool isPresortHeader(const QString& line) {
  return line.contains(QStringLiteral("**"));
}

// True only when some line is neither empty nor a header, so a file of headers alone counts as
// having no keys.
bool presortHasKeys(const QString& path) {
  const QStringList lines = readPresortFile(path);
  return std::any_of(lines.begin(), lines.end(),
                     [](const QString& l) { return !l.isEmpty() && !isPresortHeader(l); });
}

// The key must start with a digit and fall between "00000" and "99999-999" in byte order. "29215"
// counts. "9ABCD" does not, since 'A' sorts after '9'. "1ABCD" does, since its first byte already
// sorts below '9'.
bool zipKeyCounts(std::string_view key) {
  if (key.empty() || key[0] < '0' || key[0] > '9') return false;
  // char_traits<char> compares as unsigned char: plain character order.
  return key >= std::string_view("00000") && key <= std::string_view("99999-999");
}

// Returns the first ADC row whose prefix string contains the key's first three characters, or -1
// when no row does.
int adcRowOf(const QString& key) {
  const QByteArray prefix = key.left(kPrefixLength).toLatin1();
  const std::string_view wanted(prefix.constData(), size_t(prefix.size()));
  const auto& rows = adcTable();
  for (int i = 0; i < kAdcRowCount; ++i)
    if (rows[size_t(i)].prefixes.find(wanted) != std::string_view::npos) return i;
  return -1;
}

// Keys are sorted first. A key with ten pieces or more becomes its own 5-digit package. The rest
// are grouped by three-character prefix, and a group totalling ten or more becomes a 3-digit
// package. Example: 29215×12 gives "** 5-digit 29215", "29215"; 29201×4 and 29210×7 give "**
// 3-digit 292", "29201", "29210". Smaller groups go to the ADC sections, in table order, or to
// Unknown.
QStringList presortLines(std::vector<ZipTally> tally) {
  std::sort(tally.begin(), tally.end(),
            [](const ZipTally& a, const ZipTally& b) { return a.key < b.key; });
  // The keys fall into ten lists by their first digit and every pass runs
  // list after list; no package spans two first digits, so one sorted list
  // walked once gives the same lines.
  QStringList out;
  std::vector<const ZipTally*> rest;
  for (const ZipTally& t : tally) {
    if (t.count >= kPackageMinimum) {
      out << "** 5-digit " + t.key << t.key;
    } else {
      rest.push_back(&t);
    }
  }

  QStringList threeDigit;
  std::vector<const ZipTally*> candidates;
  // Sorting puts keys that share a prefix next to each other, so each pass of this loop takes one
  // whole prefix group.
  for (size_t i = 0; i < rest.size();) {
    const QString prefix = rest[i]->key.left(kPrefixLength);
    size_t end = i;
    qint64 pieces = 0;
    while (end < rest.size() && rest[end]->key.left(kPrefixLength) == prefix)
      pieces += rest[end++]->count;
    if (pieces >= kPackageMinimum) {
      threeDigit << "** 3-digit " + prefix;
      appendKeys(&threeDigit, rest, i, end);
    } else {
      candidates.insert(candidates.end(), rest.begin() + ptrdiff_t(i),
                        rest.begin() + ptrdiff_t(end));
    }
    i = end;
  }

  // FillADCList: each row in table order takes its candidates in their
  // order. Putting every candidate straight into the bucket of the first row
  // that would take it gives the same sections without searching 96 rows
  // per key.
  std::vector<std::vector<const ZipTally*>> sections(kAdcRowCount);
  std::vector<const ZipTally*> unknown;
  QHash<QString, int> rowOfPrefix;
  for (const ZipTally* c : candidates) {
    const QString prefix = c->key.left(kPrefixLength);
    auto it = rowOfPrefix.find(prefix);
    // Each prefix is looked up in the ADC table once, and later keys with that prefix reuse the
    // row.
    if (it == rowOfPrefix.end()) it = rowOfPrefix.insert(prefix, adcRowOf(prefix));
    if (*it < 0) {
      unknown.push_back(c);
    } else {
      sections[size_t(*it)].push_back(c);
    }
  }
  // All 5-digit packages come first, then 3-digit packages, then ADC sections, then Unknown.
  out << threeDigit;
  for (int row = 0; row < kAdcRowCount; ++row) {
    const auto& keys = sections[size_t(row)];
    if (keys.empty()) continue;
    out << "** ADC " + QString::fromLatin1(adcTable()[size_t(row)].name);
    appendKeys(&out, keys, 0, keys.size());
  }
  if (!unknown.empty()) {
    out << "** Unknown";
    appendKeys(&out, unknown, 0, unknown.size());
  }
  return out;
}

// --- The run

PresortRun::PresortRun(data::RecordCursor& cursor, const QString& programFolder, platform::Ui& ui)
    : cursor_(cursor), path_(presortFilePath(programFolder)), ui_(ui) {}

// Counters are reset so they describe this run only. A closed cursor fails at once and leaves no
// file. The table's order and record are restored and controls re-enabled whatever readRecords
// returned.
PresortRun::Outcome PresortRun::doTheSort(const Hooks& hooks) {
  recordsRead_ = 0;
  recordsCounted_ = 0;
  if (!cursor_.isOpen()) {
    dropFile();
    return Outcome::kFailed;
  }
  xbase::Table* table = cursor_.table();
  const int savedOrder = table->order();
  const uint32_t savedRecord = table->recno();

  cursor_.disableControls();
  std::vector<ZipTally> tally;
  bool cancelled = false;
  reading_ = true;
  const bool read = readRecords(hooks, &tally, &cancelled);
  reading_ = false;
  table->setOrder(savedOrder);
  cursor_.goTo(savedRecord);
  cursor_.enableControls();
  if (!read) {
    dropFile();
    return cancelled ? Outcome::kCancelled : Outcome::kFailed;
  }

  if (hooks.status) hooks.status("Sorting Zip Codes...");
  if (hooks.letEventsRun) hooks.letEventsRun();  // too late to stop: the answer is ignored
  if (!writeFile(presortLines(std::move(tally)))) {
    dropFile();
    return Outcome::kFailed;
  }
  return Outcome::kCompleted;
}

// Walks the table in natural order (order 0). For each record it trims trailing blanks from the
// character ZIP field, upper-cases the first five characters through the code page, and tallies
// the key if zipKeyCounts accepts it. Events run at every record number divisible by 100 (with a
// status line), or every 16 records once kPumpIntervalMs has passed since the last run. A stop
// request sets *cancelled; a read error shows a message and leaves *cancelled false.
bool PresortRun::readRecords(const Hooks& hooks, std::vector<ZipTally>* tally, bool* cancelled) {
  using Clock = std::chrono::steady_clock;
  xbase::Table* table = cursor_.table();
  Clock::time_point lastPump = Clock::now();
  auto stopAsked = [&] {
    lastPump = Clock::now();
    return hooks.letEventsRun && hooks.letEventsRun();
  };
  auto show = [&](const QString& text) {
    if (hooks.status) hooks.status(text);
    return stopAsked();
  };

  // A file without a character ZIP field has no key that counts.
  const int zip = table->fieldIndex("ZIP");
  const xbase::FieldDef* zipField = nullptr;
  if (zip >= 0 && table->fields()[size_t(zip)].type == xbase::FieldType::kCharacter)
    zipField = &table->fields()[size_t(zip)];

  const uint8_t* upper = table->codePage().upperTable();
  data::ShortKeyTally counts;
  xbase::Status s = table->setOrder(0);
  if (s) s = table->goTop();
  // A stop asked at the first status line ends the run before any record is tallied.
  if (s && show("Reading database records...")) {
    *cancelled = true;
    return false;
  }
  while (s && !table->eof()) {
    if (zipField) {
      const std::string_view record = table->recordBytes();
      std::string_view value = record.substr(zipField->offset, zipField->length);
      while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
      const std::string_view raw = value.substr(0, kKeyLength);
      // Upper-cased as the ZIP order holds it: "292l5" and "292L5" are one
      // key, and the label run finds its records by it.
      char folded[kKeyLength];
      for (size_t i = 0; i < raw.size(); ++i) folded[i] = char(upper[uint8_t(raw[i])]);
      const std::string_view key(folded, raw.size());
      if (zipKeyCounts(key)) {
        counts.add(data::ShortKeyTally::pack(key));
        ++recordsCounted_;
      }
    }
    ++recordsRead_;
    s = table->skip(1);
    if (!s) break;
    bool stop = false;
    if (table->recno() % 100 == 0) {
      stop = show("Reading record " + QString::number(table->recno()));
    } else if ((recordsRead_ & 15) == 0 &&
               Clock::now() - lastPump >= std::chrono::milliseconds(kPumpIntervalMs)) {
      stop = stopAsked();
    }
    if (stop) {
      *cancelled = true;
      return false;
    }
  }
  if (!s) {
    ui_.infoBox("Unable to read the address file " + cursor_.path() + ":\r\n" +
                QString::fromStdString(s.message()));
    return false;
  }

  // Packed keys are decoded back through the table's code page into text for presortLines.
  const xbase::CodePage& codePage = table->codePage();
  tally->reserve(counts.size());
  counts.forEach([&](uint64_t packed, qint64 count) {
    tally->push_back(
        {QString::fromStdString(codePage.decode(data::ShortKeyTally::unpack(packed))), count});
  });
  return true;
}

// Every line is encoded before anything is written. A line Windows-1252 cannot hold stops the
// whole write with a message.
bool PresortRun::writeFile(const QStringList& lines) {
  QByteArray bytes;
  std::string encoded;
  for (const QString& line : lines) {
    if (!xbase::CodePage::windows1252().encode(line.toStdString(), &encoded)) {
      ui_.infoBox("The ZIP code \"" + line +
                  "\" holds a character the presort file cannot hold; nothing was sorted.");
      return false;
    }
    bytes.append(encoded.data(), qsizetype(encoded.size()));
    bytes.append("\r\n");
  }
  // Written beside and renamed over the old file: the label run never reads
  // half a presort.
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    ui_.infoBox("Unable to write the presort file \"" + path_ + "\":\r\n" + file.errorString());
    return false;
  }
  return true;
}

// Removes the presort file if present, so a failed or cancelled sort leaves no earlier presort
// behind.
void PresortRun::dropFile() {
  if (QFile::exists(path_)) QFile::remove(path_);
}

}  // namespace labels
