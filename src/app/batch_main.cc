// quillpost-batch: the program's print runs from the command line, without
// windows, for mailings run from scripts.
//
//   quillpost-batch labels --file ADDRESSES.DBF (--design "DESCRIPTION" |
//       --template "DESCRIPTION") [--all | --filter "EXPR" | --current N]
//       [--presort] [--start-cell N] [--yes] [--rebuild-index]
//       (--pdf OUT.pdf | --printer NAME)
//   quillpost-batch letters --file ADDRESSES.DBF --letter "DESCRIPTION"
//       [--all | --filter "EXPR" | --current N] [--copies N] [--yes]
//       [--rebuild-index] (--pdf OUT.pdf | --printer NAME)
#include <QApplication>
#include <QTextStream>
#include <cstdio>

#include "data/program_folder.h"
#include "labels/label_batch.h"
#include "letters/letter_batch.h"
#include "platform/qt_printers.h"
#include "printing/batch_session.h"

namespace {

const char* const kUsage =
    "usage: quillpost-batch labels --file ADDRESSES.DBF (--design \"DESCRIPTION\" | --template "
    "\"DESCRIPTION\")\n"
    "           [--all | --filter \"EXPR\" | --current N] [--presort] [--start-cell N]\n"
    "           [--yes] [--rebuild-index] (--pdf OUT.pdf | --printer NAME)\n"
    "       quillpost-batch letters --file ADDRESSES.DBF --letter \"DESCRIPTION\"\n"
    "           [--all | --filter \"EXPR\" | --current N] [--copies N]\n"
    "           [--yes] [--rebuild-index] (--pdf OUT.pdf | --printer NAME)\n";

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
  const bool letters = args[0] == "letters";
  if (args[0] != "labels" && !letters) {
    err << "Unknown command \"" << args[0] << "\".\n" << kUsage;
    return 2;
  }
  printing::BatchArguments arguments;
  QString error;
  if (!printing::parseBatchArguments(
          args, letters ? letters::lettersCommandOptions() : labels::labelsCommandOptions(),
          &arguments, &error)) {
    err << error << '\n' << kUsage;
    return 2;
  }

  platform::QtPrinters printers(true);
  printing::BatchSession session(arguments, err, data::programFolder(), data::shareFolder(),
                                 printers);
  if (!session.setUpProgramFolder() || !session.openAddressFile() || !session.selectOutput()) {
    return 1;
  }
  const int code =
      letters ? letters::runLettersCommand(session) : labels::runLabelsCommand(session);
  // A question answered No stopped the run: that is no success.
  return code == 0 && session.ui().refusals() > 0 ? 1 : code;
}
