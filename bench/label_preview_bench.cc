// label_preview_bench: the label preview of a whole address file, timed and
// weighed. It runs the labels command's own path (design, record choice,
// walk) with the run turned into a preview: the pages are recorded, then the
// preview window is built and shown (offscreen) and its first page drawn.
//
//   label_preview_bench --file ADDRESSES.DBF --design "DESCRIPTION"
//
// with QUILLPOST_HOME naming a program folder that holds the design (see
// make_label_design). It prints the labels' pages, the seconds to the end of
// the recording and to the first page drawn, and the resident memory then
// and at its peak.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include "data/program_folder.h"
#include "labels/label_batch.h"
#include "labels/label_print_job.h"
#include "platform/preview_form.h"
#include "platform/qt_printers.h"
#include "printing/batch_session.h"

namespace {

// A line of /proc/self/status in MB ("VmRSS", "VmHWM").
double statusMb(const char* key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (!line.startsWith(key)) continue;
    const QList<QByteArray> words = line.simplified().split(' ');
    return words.size() >= 2 ? words[1].toDouble() / 1024.0 : -1;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTextStream err(stderr);
  QTextStream out(stdout);
  QStringList args = QApplication::arguments().mid(1);
  args.prepend(QStringLiteral("labels"));
  args << QStringLiteral("--pdf") << QStringLiteral("/dev/null");
  printing::BatchArguments arguments;
  QString error;
  if (!printing::parseBatchArguments(args, labels::labelsCommandOptions(), &arguments, &error)) {
    err << error << "\nusage: label_preview_bench --file ADDRESSES.DBF --design \"DESCRIPTION\"\n";
    return 2;
  }
  platform::QtPrinters printers(true);
  printing::BatchSession session(arguments, err, data::programFolder(), data::shareFolder(),
                                 printers);
  if (!session.setUpProgramFolder() || !session.openAddressFile() || !session.selectOutput())
    return 1;

  QElapsedTimer clock;
  double recorded = -1, shown = -1, rssShown = -1;
  int pages = 0;
  const printing::PrintServices services = session.printServices();
  const int code = labels::runLabelsCommand(
      session, [&](labels::LabelPrintRequest& request, labels::LabelPrintHooks& hooks) {
        request.preview = true;
        clock.start();
        hooks.showPreview = [&](std::shared_ptr<const platform::Recording> recording) {
          recorded = clock.nsecsElapsed() / 1e9;
          pages = recording->pageCount();
          auto form = printing::makePreviewForm(services, std::move(recording), nullptr);
          form->show();
          while (form->pagesDrawn() == 0) QApplication::processEvents(QEventLoop::AllEvents, 50);
          shown = clock.nsecsElapsed() / 1e9;
          rssShown = statusMb("VmRSS:");
          form->close();
        };
      });
  if (code != 0) return code;
  out << "pages " << pages << "\nrecorded_s " << recorded << "\nfirst_page_s " << shown
      << "\nrss_at_first_page_MB " << rssShown << "\npeak_rss_MB " << statusMb("VmHWM:") << '\n';
  return 0;
}
