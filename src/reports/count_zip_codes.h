// ZipCodeCount: how many address records carry each ZIP code (DoTheSort),
// over the address file's view, as the lines of the ZIP code count report;
// and the same count as comma-separated text (KEY,COUNT) for scripts.
//
// A record's key is the first five characters of its ZIP (fewer when the
// ZIP is shorter). Valid ZIP keys come first in character order, then two
// empty lines, then every other key in character order, then the records
// without a ZIP under "BLANK".
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string_view>
#include <vector>

namespace data {
class RecordCursor;
}
namespace platform {
class Ui;
}

namespace reports {

inline const QString kBlankZipKey = QStringLiteral("BLANK");

// Exactly five characters, the first a digit, and in plain character order
// not before "00000" and not after "99999-999": "12345" is one, "1234",
// "K1A 0" and "9ZZZZ" are not.
bool isValidZipKey(std::string_view key);

// A count as "#,##0" writes it: 1234567 gives "1,234,567".
QString formatCount(qint64 count);

// A line of the report: the key left-aligned and padded or cut to ten
// characters, then the count with thousands separators.
QString zipCountLine(const QString& key, qint64 count);

struct ZipCountEntry {
  QString key;  // empty on the two lines that set valid keys apart from the rest
  qint64 count = 0;
  bool separator() const { return key.isEmpty(); }
};

class ZipCodeCount {
 public:
  struct Hooks {
    // A progress text for the window.
    std::function<void(const QString& text)> status;
    // Lets pending window events run and says whether the user asked to
    // stop. Called after every progress text and besides at least every
    // kPumpIntervalMs while reading, so Cancel answers promptly.
    std::function<bool()> letEventsRun;
  };
  static constexpr int kPumpIntervalMs = 10;

  enum class Outcome { kCompleted, kCancelled, kFailed };

  // cursor: the address file, its view the records to count.
  ZipCodeCount(data::RecordCursor& cursor, platform::Ui& ui);

  // Counts the records of the view in record order and builds the lines.
  // The cursor comes back in its order and on its record. Cancelled or
  // failed (the user was told why), no lines are kept.
  Outcome DoTheSort(const Hooks& hooks = {});

  bool finished() const { return finished_; }
  // Forgets the count (the window does so when it closes).
  void clear();

  const std::vector<ZipCountEntry>& entries() const { return entries_; }
  // The report's lines, in the order they print.
  QStringList lines() const;
  // One "KEY,COUNT" line per key in the report's order (the empty lines
  // between the keys carry none): the key without the report's padding,
  // quoted when it holds a comma or a quote, the count without separators.
  QStringList csvLines() const;
  // The CSV lines into a file, Windows-1252, CR LF. False with *error.
  bool writeCsv(const QString& path, QString* error) const;

  qint64 recordsRead() const { return recordsRead_; }

 private:
  data::RecordCursor& cursor_;
  platform::Ui& ui_;
  std::vector<ZipCountEntry> entries_;
  qint64 recordsRead_ = 0;
  bool finished_ = false;
};

}  // namespace reports
