// The bulk-mail presort: PresortRun counts the pieces per ZIP key over the
// address file's view and writes the presort file; presortLines orders the
// keys into 5-digit packages, 3-digit packages, area distribution centre
// (ADC) sections and the rest, as the post office takes bulk mail.
//
// The presort file (PRESORT.PSL in the program folder) is text, Windows-1252,
// one entry per line ended by CR LF: a section header starting with "**", or
// a ZIP key whose records the label run prints next.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string_view>
#include <vector>

#include "data/record_cursor.h"
#include "platform/ui.h"

namespace labels {

inline const QString kPresortFileName = QStringLiteral("PRESORT.PSL");

// programFolder ends in "/".
QString presortFilePath(const QString& programFolder);
// The lines of a presort file; none when it cannot be read.
QStringList readPresortFile(const QString& path);
// A section header, printed as a separator label; any other line is a key.
bool isPresortHeader(const QString& line);
// Whether the file names at least one key, so that a walk in its order
// prints a label.
bool presortHasKeys(const QString& path);

// A ZIP key is the first five characters of the ZIP field without its
// trailing blanks (shorter when the field holds less), upper-cased by the
// address file's code page as the ZIP order's keys are. It counts only
// when it starts with a digit and lies, in plain character order, between
// "00000" and "99999-999": ZIP+4 keys count, blank or foreign codes do not,
// and neither do keys such as "0000" that sort before "00000". The bytes are
// the address file's (a single-byte code page; every digit is ASCII).
bool zipKeyCounts(std::string_view key);

struct ZipTally {
  QString key;
  qint64 count = 0;
};

// The presort file's lines for the counted keys (distinct, in any order).
// Every key appears exactly once: first the keys of ten or more pieces, each
// a 5-digit package under its own header, in ascending order; then the runs
// of keys sharing their first three characters that together make ten or
// more pieces, each a 3-digit package; then the rest by ADC in table order,
// each key under the first row whose prefix text contains its first three
// characters; last, under "** Unknown", the keys no row takes. Keys ascend
// within every section, and a header is only written with keys after it.
QStringList presortLines(std::vector<ZipTally> tally);

// The ADC row (0-based) a key belongs to, -1 when none: the first row whose
// prefix text contains the key's first three characters. A key shorter than
// three characters is looked for as it is ("12" is in "120").
int adcRowOf(const QString& key);

// The whole presort over a cursor's current view (DoTheSort). The cursor
// comes back in the order and on the record it had.
class PresortRun {
 public:
  struct Hooks {
    // A progress text for the window.
    std::function<void(const QString& text)> status;
    // Lets pending window events run (the window's Cancel among them) and
    // says whether the user has asked to stop. Called after every progress
    // text and besides at least every kPumpIntervalMs while reading, so that
    // Cancel answers promptly however slowly the records come.
    std::function<bool()> letEventsRun;
  };
  static constexpr int kPumpIntervalMs = 10;

  enum class Outcome { kCompleted, kCancelled, kFailed };

  // cursor: the address file, its view set to the records about to print.
  PresortRun(data::RecordCursor& cursor, const QString& programFolder, platform::Ui& ui);

  // Reads the view, orders the keys and writes the presort file whole or not
  // at all. Cancelled or failed (the user was told why), no presort file is
  // left behind: an older one would describe other records.
  Outcome doTheSort(const Hooks& hooks);

  // Records read and records whose key counted, of the last run.
  qint64 recordsRead() const { return recordsRead_; }
  qint64 recordsCounted() const { return recordsCounted_; }
  // While the records are read a stop can still be asked for; afterwards the
  // presort finishes.
  bool reading() const { return reading_; }

 private:
  // Counts the keys of the view; false when cancelled or failed.
  bool readRecords(const Hooks& hooks, std::vector<ZipTally>* tally, bool* cancelled);
  bool writeFile(const QStringList& lines);
  void dropFile();

  data::RecordCursor& cursor_;
  QString path_;
  platform::Ui& ui_;
  qint64 recordsRead_ = 0;
  qint64 recordsCounted_ = 0;
  bool reading_ = false;
};

}  // namespace labels
