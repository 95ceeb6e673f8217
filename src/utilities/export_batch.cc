/*
 * Checks the export command's arguments, narrows the engine's view to the live records (and the
 * filter, if given), then hands the copy to CopyOut and reports how many records were copied.
 * Exactly one of --csv and --dbf must be given, and which one it is picks the kind of copy. Each
 * refusal returns 1.
 */
#include "utilities/export_batch.h"

#include <QFileInfo>

#include "utilities/copy_out.h"

namespace utilities {

printing::BatchCommandOptions exportCommandOptions() {
  printing::BatchCommandOptions o;
  o.valued = {"csv", "dbf"};
  return o;
}

int runExportCommand(printing::BatchSession& session) {
  const printing::BatchArguments& args = session.arguments();
  const QString csv = args.options.value("csv");
  const QString dbf = args.options.value("dbf");
  // Equal emptiness means both options or neither, so "--csv a.csv --dbf b.dbf" is refused as
  // surely as no file at all.
  if (csv.isEmpty() == dbf.isEmpty()) {
    session.report(QStringLiteral("Give either --csv FILE or --dbf FILE."));
    return 1;
  }
  if (args.records == printing::BatchRecords::kCurrent) {
    session.report(QStringLiteral("The export takes --all or --filter, not --current."));
    return 1;
  }
  // The records the main window shows: those not deleted, within the filter.
  QString view = QStringLiteral("!ISDEL");
  if (args.records == printing::BatchRecords::kFilter)
    view = QStringLiteral("!ISDEL .AND. (%1)").arg(args.filter);
  if (!session.engine().query(view)) {
    session.report(
        QStringLiteral("The filter \"%1\" is not a valid expression: %2")
            .arg(args.filter, QString::fromStdString(session.engine().lastError().message())));
    return 1;
  }
  if (session.engine().queryRecCount() == 0) {
    session.ui().infoBox("No active records for current filter. Nothing to copy");
    return 1;
  }
  const CopyKind kind = csv.isEmpty() ? CopyKind::kDbf : CopyKind::kText;
  CopyOut copyOut(session.engine(), session.ui());
  const QString target =
      copyOut.checkTarget(kind, QFileInfo(csv.isEmpty() ? dbf : csv).absoluteFilePath());
  // On kNoTarget the command ends with 1 and reports nothing further here.
  if (target == kNoTarget) return 1;
  const CopyOut::Outcome out = copyOut.copy(kind, target);
  if (out.failed) return 1;
  session.report(QStringLiteral("Copied %1 records to %2").arg(out.copied).arg(target));
  return 0;
}

}  // namespace utilities
