// quillpost-batch: the program's print runs, imports and exports from the
// command line, without windows, for mailings run from scripts.
//
//   quillpost-batch labels --file ADDRESSES.DBF (--design "DESCRIPTION" |
//       --template "DESCRIPTION" [--imb MAILERID:SERVICETYPE[:BARCODEID]])
//       [--all | --filter "EXPR" | --current N]
//       [--presort] [--start-cell N] [--yes] [--rebuild-index]
//       (--pdf OUT.pdf | --printer NAME)
//   quillpost-batch envelopes --file ADDRESSES.DBF (--design "DESCRIPTION" |
//       --size CODE [--imb MAILERID:SERVICETYPE[:BARCODEID]]) [--all | --filter "EXPR" | --current
//       N] [--yes]
//       [--rebuild-index] (--pdf OUT.pdf | --printer NAME)
//   quillpost-batch letters --file ADDRESSES.DBF --letter "DESCRIPTION"
//       [--all | --filter "EXPR" | --current N] [--copies N] [--yes]
//       [--rebuild-index] (--pdf OUT.pdf | --printer NAME)
//   quillpost-batch report --file ADDRESSES.DBF (--report "DESCRIPTION" [--one-per-page] |
//       --builtin 1..4 [--title "TITLE"] [--memo] [--codes])
//       [--all | --filter "EXPR" | --current N] [--yes]
//       [--rebuild-index] (--pdf OUT.pdf | --printer NAME)
//   quillpost-batch import --file ADDRESSES.DBF --csv IN.csv --map "1=LNAME,2=FNAME,..."
//       [--skip-header] [--rebuild-index]
//   quillpost-batch export --file ADDRESSES.DBF [--filter "EXPR"] (--csv OUT | --dbf OUT)
//       [--yes]
//   quillpost-batch zipcount --file ADDRESSES.DBF [--all | --filter "EXPR"]
//       (--pdf OUT.pdf | --csv OUT.csv | --printer NAME)
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

#include "data/program_folder.h"
#include "envelopes/envelope_batch.h"
#include "labels/label_batch.h"
#include "letters/letter_batch.h"
#include "platform/qt_printers.h"
#include "printing/batch_session.h"
#include "reports/count_zip_codes_batch.h"
#include "reports/report_batch.h"
#include "utilities/export_batch.h"
#include "utilities/import_batch.h"

namespace {

const char* const kUsage =
    "usage: quillpost-batch labels --file ADDRESSES.DBF (--design \"DESCRIPTION\" | --template "
    "\"DESCRIPTION\"\n"
    "           [--imb MAILERID:SERVICETYPE[:BARCODEID]])\n"
    "           [--all | --filter \"EXPR\" | --current N] [--presort] [--start-cell N]\n"
    "           [--yes] [--rebuild-index] (--pdf OUT.pdf | --printer NAME)\n"
    "       quillpost-batch envelopes --file ADDRESSES.DBF (--design \"DESCRIPTION\" | --size "
    "CODE\n"
    "           [--imb MAILERID:SERVICETYPE[:BARCODEID]])\n"
    "           [--all | --filter \"EXPR\" | --current N]\n"
    "           [--yes] [--rebuild-index] (--pdf OUT.pdf | --printer NAME)\n"
    "       quillpost-batch letters --file ADDRESSES.DBF --letter \"DESCRIPTION\"\n"
    "           [--all | --filter \"EXPR\" | --current N] [--copies N]\n"
    "           [--yes] [--rebuild-index] (--pdf OUT.pdf | --printer NAME)\n"
    "       quillpost-batch report --file ADDRESSES.DBF (--report \"DESCRIPTION\" "
    "[--one-per-page]\n"
    "           | --builtin 1..4 [--title \"TITLE\"] [--memo] [--codes])\n"
    "           [--all | --filter \"EXPR\" | --current N]\n"
    "           [--yes] [--rebuild-index] (--pdf OUT.pdf | --printer NAME)\n"
    "       quillpost-batch import --file ADDRESSES.DBF --csv IN.csv --map "
    "\"1=LNAME,2=FNAME,...\"\n"
    "           [--skip-header] [--rebuild-index]\n"
    "       quillpost-batch export --file ADDRESSES.DBF [--filter \"EXPR\"]\n"
    "           (--csv OUT.txt | --dbf OUT.dbf) [--yes]\n"
    "       quillpost-batch zipcount --file ADDRESSES.DBF [--all | --filter \"EXPR\"]\n"
    "           (--pdf OUT.pdf | --csv OUT.csv | --printer NAME)\n";

// A command: its own options, whether it prints (and so needs --pdf or
// --printer), and the run on an open session.
struct Command {
  const char* name;
  printing::BatchCommandOptions (*options)();
  bool prints;
  int (*run)(printing::BatchSession&);
};

int runLabels(printing::BatchSession& session) {
  return labels::runLabelsCommand(session);
}

int runEnvelopes(printing::BatchSession& session) {
  return envelopes::runEnvelopesCommand(session);
}

int runReport(printing::BatchSession& session) {
  return reports::runReportCommand(session);
}

const Command kCommands[] = {
    {"labels", labels::labelsCommandOptions, true, runLabels},
    {"envelopes", envelopes::envelopesCommandOptions, true, runEnvelopes},
    {"letters", letters::lettersCommandOptions, true, letters::runLettersCommand},
    {"report", reports::reportCommandOptions, true, runReport},
    {"import", utilities::importCommandOptions, false, utilities::runImportCommand},
    {"export", utilities::exportCommandOptions, false, utilities::runExportCommand},
    // Prints, or writes a text file: it chooses its output itself.
    {"zipcount", reports::zipCountCommandOptions, false, reports::runZipCountCommand},
};

}  // namespace

int main(int argc, char** argv) {
  // No window: the runs draw on print canvases, and the fonts and printers
  // they need come with the offscreen platform unless told otherwise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName("Quillpost");
  QTextStream err(stderr);

  QStringList args = QGuiApplication::arguments().mid(1);
  if (args.isEmpty() || args[0] == "--help" || args[0] == "-h") {
    err << kUsage;
    return args.isEmpty() ? 2 : 0;
  }
  const Command* command = nullptr;
  for (const Command& c : kCommands)
    if (args[0] == QLatin1String(c.name)) command = &c;
  if (!command) {
    err << "Unknown command \"" << args[0] << "\".\n" << kUsage;
    return 2;
  }
  printing::BatchArguments arguments;
  QString error;
  if (!printing::parseBatchArguments(args, command->options(), &arguments, &error)) {
    err << error << '\n' << kUsage;
    return 2;
  }

  platform::QtPrinters printers(true);
  printing::BatchSession session(arguments, err, data::programFolder(), data::shareFolder(),
                                 printers);
  if (!session.setUpProgramFolder() || !session.openAddressFile()) return 1;
  if (command->prints && !session.selectOutput()) return 1;
  const int code = command->run(session);
  // A question answered No stopped the run: that is no success.
  return code == 0 && session.ui().refusals() > 0 ? 1 : code;
}
