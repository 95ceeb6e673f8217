/*
 * Reads the import command's arguments, turns --map into one destination label per file column
 * with parseImportMap, and runs AsciiImport. The file is sampled before the pairs are set, because
 * the pairs are checked against the column count found by sampling. The index tags are rebuilt
 * after the run whatever its end, and the exit code is 0 only when the import completed and the
 * rebuild succeeded.
 */
#include "utilities/import_batch.h"

#include <QFileInfo>

#include "utilities/ascii_import.h"

namespace utilities {

printing::BatchCommandOptions importCommandOptions() {
  // csv and map take a value (read through args.options); skip-header is a bare flag (read through
  // args.flags).
  return {{"csv", "map"}, {"skip-header"}};
}

bool parseImportMap(const QString& map, const data::RecordCursor& cursor, QStringList* pairs,
                    QString* error) {
  pairs->clear();
  const QList<PairingDestination> destinations = importDestinations(cursor);
  // Empty entries are skipped, so "1=LNAME,,2=FNAME," has two entries.
  for (const QString& entry : map.split(',', Qt::SkipEmptyParts)) {
    const qsizetype eq = entry.indexOf('=');
    bool ok = false;
    // A column needs at least one character before '=': "=LNAME" gives ok false and "0=LNAME"
    // gives column 0; both are refused.
    const int column = eq > 0 ? entry.left(eq).trimmed().toInt(&ok) : 0;
    if (!ok || column < 1 || column > kMostAsciiFields) {
      *error = "Bad --map entry \"" + entry.trimmed() + "\": give COLUMN=FIELD, columns from 1.";
      return false;
    }
    const QString name = entry.mid(eq + 1).trimmed();
    QString label;
    // A name matches a field name or a display label, without regard to case; what is stored is
    // always the label, and the last match wins.
    for (const PairingDestination& d : destinations)
      if (d.field.compare(name, Qt::CaseInsensitive) == 0 ||
          d.label.compare(name, Qt::CaseInsensitive) == 0)
        label = d.label;
    if (label.isEmpty()) {
      *error = "The address file has no field \"" + name + "\" to import into.";
      return false;
    }
    // The list grows to the highest column named, with empty strings for columns left out:
    // "3=CITY" alone gives two empty entries and then CITY's label.
    if (pairs->size() < column) pairs->resize(column);
    // A duplicate is either a column slot already filled or a label already paired with another
    // column.
    if (!(*pairs)[column - 1].isEmpty() || pairs->contains(label)) {
      *error = "Column " + QString::number(column) + " or field \"" + name +
               "\" is named twice in --map.";
      return false;
    }
    (*pairs)[column - 1] = label;
  }
  // An empty --map, or one with only commas, pairs no column.
  if (pairs->isEmpty()) {
    *error = QStringLiteral("Give the columns to import with --map \"1=LNAME,2=FNAME,...\".");
    return false;
  }
  return true;
}

int runImportCommand(printing::BatchSession& session) {
  const printing::BatchArguments& args = session.arguments();
  const QString csv = args.options.value("csv");
  // A path that exists but is not a regular file is also reported as not found.
  if (csv.isEmpty() || !QFileInfo(csv).isFile()) {
    session.report(csv.isEmpty() ? QStringLiteral("Give the file to import with --csv IN.csv.")
                                 : "File " + csv + " not found");
    return 1;
  }
  QStringList pairs;
  QString error;
  if (!parseImportMap(args.options.value("map"), session.cursor(), &pairs, &error)) {
    session.report(error);
    return 1;
  }
  AsciiImport import(session.engine(), session.ui());
  // A failed sample ends the run with 1 and no report here.
  if (!import.sample(csv)) return 1;
  // pairs.size() is the highest column named, so "--map 5=CITY" on a three-column file is refused.
  if (pairs.size() > import.fieldCount()) {
    session.report("--map names column " + QString::number(pairs.size()) + " but the file has " +
                   QString::number(import.fieldCount()) + ".");
    return 1;
  }
  import.setPairs(pairs);
  import.setSkipFirstLine(args.flags.contains("skip-header"));
  const AsciiImport::Outcome outcome = import.run();
  session.report(AsciiImport::message(outcome));
  // The index tags are built again however the import ended.
  const bool rebuilt = import.rebuildIndexes();
  return outcome.end == AsciiImport::End::kComplete && rebuilt ? 0 : 1;
}

}  // namespace utilities
