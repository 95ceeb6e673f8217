// Appending the lines of a comma-separated text file to the address file,
// without windows: CsvFileReader (the file's whole lines, in UTF-8 or
// Windows-1252, decoded) and AsciiImport (sampling, the destinations
// offered for pairing, the header-line guess, the import run and its
// messages, the rebuild of the index tags). TAsciiImport and TAsciiMatch
// are its windows.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "data/apollo.h"
#include "platform/ui.h"
#include "utilities/vcard_reader.h"
#include "xbase/codepage.h"

namespace utilities {

// A line of the file longer than this is refused as unreadable: no address
// line comes near it, and a file of one endless line must not take all
// memory. Lines joined by a quoted value holding line breaks stop being
// joined at this length too.
inline constexpr qsizetype kMostCsvLineBytes = 1 << 20;
// Columns beyond this many are left out, and a value is never offered
// more than this many characters.
inline constexpr int kMostAsciiFields = 255;
inline constexpr int kMostAsciiValueChars = 255;
// Lines read for the sample.
inline constexpr int kAsciiSampleLines = 10;

// True when the file starts with a UTF-8 byte order mark, or holds valid
// UTF-8 with at least one character beyond ASCII. Every other file is read
// as Windows-1252 (which also reads plain ASCII unchanged).
bool csvFileIsUtf8(const QString& path);

class CsvFileReader {
 public:
  enum class Result { kLine, kEnd, kError };

  // Opens path; the encoding is worked out from the whole file first. A
  // file with a NUL byte is no text (a program, a picture) and is not
  // opened: binary() tells. A file of address cards (.vcf, or starting
  // with BEGIN:VCARD) gives one line per card with the values of
  // kVCardColumns, read as the import goes.
  bool open(const QString& path);
  void close() { file_.close(); }
  bool utf8() const { return utf8_; }
  bool binary() const { return binary_; }
  bool vCards() const { return vCards_; }
  // The next line's values, decoded. A quoted value goes on over line
  // breaks (kept as they are) while the lines joined still read as one
  // line: its closing quote followed by a comma or the line's end. When
  // they do not, the line is read on its own, its open value running to
  // its end. kError: the file could not be read or a line is longer than
  // kMostCsvLineBytes.
  Result next(QStringList* values);
  // The number of lines from the current place to the end.
  qint64 countLines();
  // Lines so far whose quoted value never closed properly, each read on
  // its own.
  int uncleanLines() const { return unclean_; }
  // Address cards so far with nothing to import (no name, organisation or
  // address), left out.
  int skippedCards() const { return vCardReader_ ? vCardReader_->skipped() : 0; }

 private:
  bool openAs(const QString& path, bool utf8);
  Result read(QStringList* values);
  bool readMore();
  void compact();
  qsizetype lineEnd(qsizetype from, qsizetype lineStart);
  qsizetype withoutCr(qsizetype start, qsizetype end) const;
  Result record(qsizetype* begin, qsizetype* end);
  bool joinLines(qsizetype start, qsizetype from, qsizetype* end, qsizetype* failedAt);
  Result cardLine(QByteArray* line, bool* cut);
  QString decode(const QByteArray& bytes) const;

  QFile file_;
  bool utf8_ = false;
  bool binary_ = false;
  bool vCards_ = false;
  std::unique_ptr<VCardReader> vCardReader_;
  bool cardsDone_ = false;
  // The file's bytes from offset base_ on; at_ is where the next line starts.
  QByteArray buffer_;
  qint64 base_ = 0;
  qsizetype at_ = 0;
  bool atEnd_ = false;
  // Lines joined from a line that ended inside quotes failed to read as
  // one up to this offset in the file: a later line ending inside quotes
  // before it would fail at the same place, and is read on its own at once.
  qint64 failedUpTo_ = -1;
  int unclean_ = 0;
  qint64 returned_ = 0;
};

// A destination offered for pairing: the address file's visible text
// fields, and the date and memo fields, named by their display labels.
struct PairingDestination {
  QString label;
  QString field;
};
QList<PairingDestination> importDestinations(const data::RecordCursor& cursor);

// The destination field whose display label equals label without regard
// to case, or empty.
QString fieldByDisplayLabel(const data::RecordCursor& cursor, const QString& label);

// The lines an import's closing message adds for values that did not go in
// as they were (each line after a line break; empty when there were none).
struct ValueCounts {
  int cut = 0;
  int badDates = 0;
  int unstorable = 0;
  int unclean = 0;
  int skippedCards = 0;
};
QString valueCountLines(const ValueCounts& counts);

// text with each character codePage cannot hold, and each Windows-1252
// leaves undefined (other programs cannot read those bytes back), as "?";
// *changed tells whether any was.
QString storableText(const QString& text, const xbase::CodePage& codePage, bool* changed);

class AsciiImport {
 public:
  enum class End { kComplete, kCancelled, kReadError, kWriteError };
  struct Outcome {
    End end = End::kComplete;
    int imported = 0;
    int cut = 0;           // values longer than their field
    int unstorable = 0;    // values with characters the file's code page cannot hold
    int badDates = 0;      // values paired with the date that are no date
    int unclean = 0;       // lines with a quoted value that never closed properly
    int skippedCards = 0;  // address cards with nothing to import
  };
  // Told the percent done now and then; false asks the run to stop.
  using Progress = std::function<bool(int percent)>;
  using StatusLine = std::function<void(const QString& text)>;

  // engine: over the destination cursor, the address file opened exclusively.
  AsciiImport(data::Apollo& engine, platform::Ui& ui) : engine_(engine), ui_(ui) {}

  // Reads up to ten lines of path. False (with "Unable to import from this
  // file" shown) when fewer than two lines could be read, or (with "This
  // does not look like a text file") when the file holds NUL bytes; the
  // pairing is cleared either way.
  bool sample(const QString& path);
  const QString& path() const { return path_; }
  bool sampled() const { return fieldCount_ > 0; }
  // The file holds address cards: their columns are paired by default.
  bool vCards() const { return vCards_; }
  int fieldCount() const { return fieldCount_; }
  QStringList fieldNames() const;
  // The sampled lines, each padded (or cut) to the number of fields.
  const QList<QStringList>& sampleRows() const { return rows_; }
  // The longest value of each column in the sample.
  const QList<int>& longest() const { return longest_; }

  // The display label paired with each column (empty: not paired).
  const QStringList& pairs() const { return pairs_; }
  void setPairs(const QStringList& labels);
  int pairCount() const;
  // The name of the column paired with the destination label, or empty.
  QString matchedFieldName(const QString& label) const;
  bool pairsExist() const { return pairsExist_; }

  // When the first sampled line names destinations (at least two of its
  // values, or its only one), the labels it pairs its columns with; empty
  // otherwise.
  QStringList headerPairs() const;
  // Leaves the first line out of the import (after a header was accepted).
  void setSkipFirstLine(bool skip) { skipFirstLine_ = skip; }
  bool skipFirstLine() const { return skipFirstLine_; }

  // Removes the destination's index file, appends one record per line and
  // fills the paired fields. Records written stay whatever ends the run.
  Outcome run(const Progress& progress = nullptr, const StatusLine& status = nullptr);
  // The message for the user: the outcome's and the added lines.
  static QString message(const Outcome& outcome);
  // Builds the 26 address tags again; false when the engine failed (the
  // user was told).
  bool rebuildIndexes(const xbase::ProgressFn& gauge = nullptr);

 private:
  // A paired column's destination in the file.
  struct Target {
    int column;
    int index;  // of the field in the table
    int width;
    bool memo;
    bool date;
  };
  bool setValue(const Target& target, const QString& value, Outcome* out);

  data::Apollo& engine_;
  platform::Ui& ui_;
  QString path_;
  int fieldCount_ = 0;
  QList<QStringList> rows_;
  QList<int> longest_;
  QStringList pairs_;
  bool pairsExist_ = false;
  bool skipFirstLine_ = false;
  bool vCards_ = false;
};

}  // namespace utilities
