// quillpost-batch: the program's print runs from the command line, without
// windows, for mailings run from scripts.
//
//   quillpost-batch labels --file ADDRESSES.DBF (--design "DESCRIPTION" |
//       --template "DESCRIPTION") [--all | --filter "EXPR" | --current N]
//       [--presort] [--start-cell N] [--yes] [--rebuild-index]
//       (--pdf OUT.pdf | --printer NAME)
//   quillpost-batch import --file ADDRESSES.DBF --csv IN.csv --map "1=LNAME,2=FNAME,..."
//       [--skip-header] [--rebuild-index]
#include <QApplication>
#include <QTextStream>
#include <cstdio>

#include "data/program_folder.h"
#include "labels/label_batch.h"
#include "platform/qt_printers.h"
#include "printing/batch_session.h"
#include "utilities/import_batch.h"

namespace {

const char* const kUsage =
    "usage: quillpost-batch labels --file ADDRESSES.DBF (--design \"DESCRIPTION\" | --template "
    "\"DESCRIPTION\")\n"
    "           [--all | --filter \"EXPR\" | --current N] [--presort] [--start-cell N]\n"
    "           [--yes] [--rebuild-index] (--pdf OUT.pdf | --printer NAME)\n"
    "       quillpost-batch import --file ADDRESSES.DBF --csv IN.csv --map \"1=LNAME,2=FNAME,...\"\n"
    "           [--skip-header] [--rebuild-index]\n";

}  // namespace

int main(int argc, char** argv) {
  // Nothing is shown: the windows' logic runs on Qt's offscreen platform
  // unless told otherwise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quillpost");
  QTextStream err(stderr);

  QStringList args = QApplication::arguments().mid(1);
  if (args.isEmpty() || args[0] == "--help" || args[0] == "-h") {
    err << kUsage;
    return args.isEmpty() ? 2 : 0;
  }
  const bool import = args[0] == "import";
  if (args[0] != "labels" && !import) {
    err << "Unknown command \"" << args[0] << "\".\n" << kUsage;
    return 2;
  }
  printing::BatchArguments arguments;
  QString error;
  if (!printing::parseBatchArguments(
          args, import ? utilities::importCommandOptions() : labels::labelsCommandOptions(),
          &arguments, &error)) {
    err << error << '\n' << kUsage;
    return 2;
  }

  platform::QtPrinters printers(true);
  printing::BatchSession session(arguments, err, data::programFolder(), data::shareFolder(),
                                 printers);
  if (!session.setUpProgramFolder() || !session.openAddressFile()) return 1;
  if (import) return utilities::runImportCommand(session);
  if (!session.selectOutput()) return 1;
  const int code = labels::runLabelsCommand(session);
  // A question answered No stopped the run: that is no success.
  return code == 0 && session.ui().refusals() > 0 ? 1 : code;
}
