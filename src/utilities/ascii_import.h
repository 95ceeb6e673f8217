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

#include "data/apollo.h"
#include "platform/ui.h"

namespace utilities {

// A line (values joined across line breaks inside quotes) longer than this
// is refused as unreadable: no address line comes near it, and a file of
// one endless line must not take all memory.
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
  // file of address cards (.vcf, or starting with BEGIN:VCARD) gives one
  // line per card with the values of kVCardColumns.
  bool open(const QString& path);
  void close() { file_.close(); }
  bool utf8() const { return utf8_; }
  bool vCards() const { return vCards_; }
  // The next line's values, decoded. kError: the file could not be read or
  // a line is longer than kMostCsvLineBytes.
  Result next(QStringList* values);
  // The number of lines from the current place to the end (the place
  // returns to where it was).
  qint64 countLines();

 private:
  bool fill();
  Result rawLine(QByteArray* line);
  QString decode(const QByteArray& bytes) const;

  QFile file_;
  bool utf8_ = false;
  bool vCards_ = false;
  QList<QStringList> cards_;
  qsizetype nextCard_ = 0;
  QByteArray buffer_;
  qsizetype at_ = 0;
  bool atEnd_ = false;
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

class AsciiImport {
 public:
  enum class End { kComplete, kCancelled, kReadError, kWriteError };
  struct Outcome {
    End end = End::kComplete;
    int imported = 0;
    int cut = 0;         // values longer than their field
    int unstorable = 0;  // values with characters the file's code page cannot hold
  };
  // Told the percent done now and then; false asks the run to stop.
  using Progress = std::function<bool(int percent)>;
  using StatusLine = std::function<void(const QString& text)>;

  // engine: over the destination cursor, the address file opened exclusively.
  AsciiImport(data::Apollo& engine, platform::Ui& ui) : engine_(engine), ui_(ui) {}

  // Reads up to ten lines of path. False (with "Unable to import from this
  // file" shown) when fewer than two lines could be read; the pairing is
  // cleared either way.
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
