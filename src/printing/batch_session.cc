/*
 * Turns a batch command line into BatchArguments, then gives a batch print run its program folder,
 * address file, record choice and output from them. parseBatchArguments is called first. A
 * BatchSession built on its result holds the cursor and the query engine over that cursor.
 * openAddressFile must succeed before chooseRecords, which reads the cursor's record count and
 * queries the engine. Every failure is written to err through report, or shown through the
 * BatchUi, and returned as false.
 */
#include "printing/batch_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/address_file.h"
#include "data/first_run.h"
#include "data/program_folder.h"
#include "platform/printers.h"

namespace printing {

bool parseBatchArguments(const QStringList& args, const BatchCommandOptions& own,
                         BatchArguments* out, QString* error) {
  *out = BatchArguments();
  // The command has to come first: an empty list, or one that opens with an option, is refused
  // before any option is read.
  if (args.isEmpty() || args[0].startsWith('-')) {
    *error = QStringLiteral("No command was given.");
    return false;
  }
  out->command = args[0];
  // Counts the record choices so that more than one can be refused after the loop; a repeat of the
  // same one counts too, so "--all --all" gives 2 and is refused.
  int choices = 0;
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    // An argument without the two dashes gets an empty name, so it matches none of the shared
    // options.
    const QString name = a.startsWith(QLatin1String("--")) ? a.mid(2) : QString();
    const bool valued = name == QLatin1String("file") || name == QLatin1String("filter") ||
                        name == QLatin1String("current") || name == QLatin1String("pdf") ||
                        name == QLatin1String("printer") || own.valued.contains(name);
    QString value;
    if (valued) {
      // The value is the next argument taken as it is, even when it starts with dashes: "--pdf
      // --all" stores "--all" as the PDF file.
      if (i + 1 >= args.size()) {
        *error = QStringLiteral("%1 needs a value.").arg(a);
        return false;
      }
      // Moving i past the value keeps the loop from reading it as an option.
      value = args[++i];
    }
    if (name == QLatin1String("file")) {
      out->addressFile = value;
    } else if (name == QLatin1String("filter")) {
      out->records = BatchRecords::kFilter;
      out->filter = value;
      ++choices;
    } else if (name == QLatin1String("current")) {
      bool ok = false;
      out->currentRecord = value.toInt(&ok);
      // toInt fails on "abc" or an empty text, and "0" parses but is below 1; both are refused.
      if (!ok || out->currentRecord < 1) {
        *error =
            QStringLiteral("--current needs a record number from 1 up, not \"%1\".").arg(value);
        return false;
      }
      out->records = BatchRecords::kCurrent;
      ++choices;
    } else if (name == QLatin1String("all")) {
      out->records = BatchRecords::kAll;
      ++choices;
    } else if (name == QLatin1String("pdf")) {
      out->pdf = value;
    } else if (name == QLatin1String("printer")) {
      out->printer = value;
    } else if (name == QLatin1String("yes")) {
      out->yes = true;
    } else if (name == QLatin1String("rebuild-index")) {
      out->rebuildIndex = true;
    } else if (valued) {
      out->options.insert(name, value);
    } else if (!name.isEmpty() && own.flags.contains(name)) {
      out->flags.insert(name);
    } else {
      *error = QStringLiteral("Unknown option \"%1\" for %2.").arg(a, out->command);
      return false;
    }
  }
  if (choices > 1) {
    *error = QStringLiteral("Give only one of --all, --filter and --current.");
    return false;
  }
  return true;
}

BatchSession::BatchSession(const BatchArguments& args, QTextStream& err,
                           const QString& programFolder, const QString& shareFolder,
                           platform::Printers& printers)
    : args_(args),
      err_(err),
      programFolder_(programFolder),
      shareFolder_(shareFolder),
      printers_(printers),
      ui_(err, args.yes) {
  // The cursor is configured here, before openAddressFile opens anything on it; engine_ was built
  // over it by its member initializer.
  data::configureAddressCursor(cursor_, &tagId_);
}

void BatchSession::report(const QString& text) {
  err_ << text << Qt::endl;
}

QString BatchSession::sysdataFolder() const {
  // The sysdata folder is found in any letter case, and the trailing slash lets callers append a
  // file name directly.
  return data::findFileNoCase(programFolder_, QStringLiteral("sysdata")) + '/';
}

bool BatchSession::setUpProgramFolder() {
  // A folder that is already set up is left as it is.
  if (!data::isNewProgramFolder(programFolder_)) return true;
  QString error;
  if (!data::setUpProgramFolder(programFolder_, shareFolder_, &error)) {
    report(QStringLiteral("Unable to set up the program folder %1: %2")
               .arg(QDir::toNativeSeparators(programFolder_), error));
    return false;
  }
  return true;
}

bool BatchSession::openAddressFile() {
  if (args_.addressFile.isEmpty()) {
    report(QStringLiteral("No address file was given (--file)."));
    return false;
  }
  QString path = args_.addressFile;
  // Only a name with no slash that does not exist as given is looked for in DATA: "clients.dbf"
  // can be found there, but "x/clients.dbf" is never redirected.
  if (!QFileInfo::exists(path) && !path.contains('/')) {
    const QString inData = data::findFileNoCase(programFolder_, QStringLiteral("DATA/") + path);
    if (QFileInfo::exists(inData)) path = inData;
  }
  if (!QFileInfo::exists(path)) {
    report(
        QStringLiteral("The address file %1 does not exist.").arg(QDir::toNativeSeparators(path)));
    return false;
  }
  // An absolute path makes the messages and the index lookup below independent of the working
  // folder.
  path = QFileInfo(path).absoluteFilePath();
  data::AddressFiles files(ui_);
  bool indexValid = false;
  if (!files.openQpwFile(path, cursor_, engine_, &indexValid)) return false;
  if (indexValid) return true;
  if (!args_.rebuildIndex) {
    ui_.infoBox("The index file for " + path +
                "\r\nis missing or invalid. Give --rebuild-index to rebuild it.");
    cursor_.close();
    return false;
  }
  report(QStringLiteral("Rebuilding the index of %1").arg(QDir::toNativeSeparators(path)));
  // The indexes are closed before their file is removed and rebuilt.
  engine_.closeIndexes();
  const QFileInfo table(path);
  // The index is the CDX file with the table's base name, next to the table and found in any
  // letter case: /d/CLIENTS.DBF gives /d/CLIENTS.CDX.
  const QString cdx = data::findFileNoCase(table.absolutePath(), table.completeBaseName() + ".CDX");
  if (QFileInfo::exists(cdx)) QFile::remove(cdx);
  // The rebuilt tags are checked again. On failure the cursor is closed, so the caller is not left
  // with a half-opened file.
  if (!files.buildAddressTags(cursor_, engine_) || !data::checkValidIndex(engine_)) {
    cursor_.close();
    return false;
  }
  return true;
}

bool BatchSession::selectOutput() {
  // Equal emptiness means both are empty or both are given; each case is refused.
  if (args_.pdf.isEmpty() == args_.printer.isEmpty()) {
    report(QStringLiteral("Give either --pdf FILE or --printer NAME."));
    return false;
  }
  // A PDF run selects the PDF printer by its name, and the output file travels in the print
  // choice.
  const QString printer = args_.pdf.isEmpty() ? args_.printer : platform::kPdfPrinterName;
  if (!printers_.selectPrinter(printer)) {
    report(QStringLiteral("The printer \"%1\" is not available.").arg(printer));
    return false;
  }
  platform::PrintChoice choice;
  choice.printer = printer;
  if (!args_.pdf.isEmpty()) choice.pdfFile = QFileInfo(args_.pdf).absoluteFilePath();
  ui_.setPrintChoice(choice);
  return true;
}

PrintServices BatchSession::printServices() {
  PrintServices s;
  s.printers = &printers_;
  s.ui = &ui_;
  s.settingsPath = data::findFileNoCase(programFolder_, QStringLiteral("QUILLP.ini"));
  return s;
}

bool BatchSession::chooseRecords(RecordScope* scope, bool allowEmpty) {
  // Whichever way the records are chosen, one marked deleted (ISDEL) is
  // never among them, as in the main window, whose every view leaves them
  // out; the engine hides records carrying the deletion mark besides.
  QString view = QStringLiteral("!ISDEL");
  if (args_.records == BatchRecords::kFilter) {
    // The filter is wrapped in parentheses, so "A .OR. B" becomes "!ISDEL .AND. (A .OR. B)" and
    // cannot get around the deletion test.
    view = QStringLiteral("!ISDEL .AND. (%1)").arg(args_.filter);
    *scope = RecordScope::MatchingFilter;
  } else if (args_.records == BatchRecords::kCurrent) {
    // The range is checked before the query, so a record number past the end gets its own message
    // instead of an empty view.
    if (args_.currentRecord < 1 || args_.currentRecord > int(cursor_.recordCount())) {
      report(QStringLiteral("The address file has no record %1.").arg(args_.currentRecord));
      return false;
    }
    view = QStringLiteral("!ISDEL .AND. RECNO()=%1").arg(args_.currentRecord);
    *scope = RecordScope::CurrentRecord;
  } else {
    *scope = RecordScope::AllRecords;
  }
  if (!engine_.query(view)) {
    const QString why = QString::fromStdString(engine_.lastError().message());
    report(args_.records == BatchRecords::kFilter
               ? QStringLiteral("The filter \"%1\" is not a valid expression: %2")
                     .arg(args_.filter, why)
               : QStringLiteral("The records cannot be chosen: %1").arg(why));
    return false;
  }
  // For --current the number already passed the range check, so an empty view here means that
  // record is deleted.
  if (engine_.queryRecCount() == 0 && !allowEmpty) {
    if (args_.records == BatchRecords::kCurrent)
      report(QStringLiteral("Record %1 is deleted.").arg(args_.currentRecord));
    ui_.infoBox(kNoRecordsToPrint);
    return false;
  }
  // The cursor is placed on the chosen record, or on the first record the view shows.
  if (args_.records == BatchRecords::kCurrent) {
    cursor_.goTo(uint32_t(args_.currentRecord));
  } else {
    cursor_.first();
  }
  return true;
}

}  // namespace printing
