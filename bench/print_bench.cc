// Printing a label-sheet-like document of dense text: 100 pages of 30 address
// blocks (3 across, 10 down, four lines each) straight into a PDF file, and
// the preview path: recorded first, then replayed into the PDF. The preview
// path should cost no more than 1.5 times the direct one.
//
//   build-c/bench/print_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/canvas_preview.h"
#include "platform/printer_canvas.h"
#include "platform/qt_printers.h"
#include "platform/recording_canvas.h"

namespace {

// The page count drives both the loop in labelPages and the pages/s counters, so changing it keeps
// the reported rate correct.
constexpr int kPages = 100;

void labelPages(platform::PrintCanvas& c) {
  c.setTextFont("Arial", 8);
  // Pages start at 1 and newPage is called only before pages after the first, so a run gives
  // exactly kPages pages and no trailing blank one.
  for (int page = 1; page <= kPages; ++page) {
    if (page > 1) c.newPage();
    for (int row = 0; row < 10; ++row) {
      for (int col = 0; col < 3; ++col) {
        // For example, column 2 sits at 0.1875 + 5.5 + 0.15 = 5.8375.
        const double x = 0.1875 + col * 2.75 + 0.15;
        // Row 9 starts at 9.7, and its fourth line at 10.15.
        const double y = 0.5 + row * 1.0 + 0.2;
        // Because row * 3 + col runs from 0 to 29, each block gets its own number, from 30 on page
        // 1 up to 3029 on page 100.
        const int n = (page * 30 + row * 3 + col);
        // The position's x is left at 0; the column's x goes to printLeftAt instead.
        c.setTextPosition(0, y);
        c.printLeftAt(QStringLiteral("Mr. Jonathan Q. Public %1").arg(n), x);
        c.setTextPosition(0, y + 0.15);
        c.printLeftAt(QStringLiteral("Acme Mailing Services, Suite %1").arg(n % 700), x);
        c.setTextPosition(0, y + 0.30);
        c.printLeftAt(QStringLiteral("%1 North Harbor Boulevard").arg(1000 + n), x);
        c.setTextPosition(0, y + 0.45);
        // The number is n % 1000, padded with zeros to three digits: for n = 3005 the line ends in
        // 62005.
        c.printLeftAt(QStringLiteral("Springfield, IL 62%1").arg(n % 1000, 3, 10, QChar('0')), x);
      }
    }
  }
}

QString pdfPath() {
  // The static directory is made on the first call, so every iteration of both PDF benchmarks
  // overwrites the same file.
  static QTemporaryDir dir;
  return dir.filePath("bench.pdf");
}

void direct_pdf(benchmark::State& state) {
  platform::QtPrinters printers;
  printers.selectPrinter(platform::kPdfPrinterName);
  for (auto _ : state) {
    // The printer is chosen once, outside the timed loop. A new canvas is built for each job.
    platform::PrinterCanvas canvas(printers);
    canvas.setPdfFileName(pdfPath());
    canvas.onPrint = labelPages;
    if (!canvas.runPrintJob().completed()) state.SkipWithError("PDF job failed");
  }
  // An iteration-invariant rate counts kPages for each iteration and divides by the elapsed time.
  state.counters["pages/s"] =
      benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate);
}

void record_then_pdf(benchmark::State& state) {
  platform::QtPrinters printers;
  printers.selectPrinter(platform::kPdfPrinterName);
  for (auto _ : state) {
    // Recording and replay both sit inside the loop, so the time is the whole preview path.
    platform::RecordingCanvas recorder;
    recorder.onPrint = labelPages;
    recorder.runPrintJob();
    platform::PrinterCanvas canvas(printers);
    canvas.setPdfFileName(pdfPath());
    if (!platform::replayRecording(*recorder.recording(), canvas).completed()) {
      state.SkipWithError("PDF job failed");
    }
  }
  state.counters["pages/s"] =
      benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate);
}

void record_only(benchmark::State& state) {
  for (auto _ : state) {
    platform::RecordingCanvas recorder;
    recorder.onPrint = labelPages;
    recorder.runPrintJob();
    benchmark::DoNotOptimize(recorder.recording()->pageCount());
  }
  state.counters["pages/s"] =
      benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate);
}

// One preview page drawn at 100 % (96 pixels per inch), as the window does
// on every page or zoom change.
void preview_page(benchmark::State& state) {
  // The recording is made once, before the loop, so only the rendering of one page is timed.
  platform::RecordingCanvas recorder;
  recorder.onPrint = labelPages;
  recorder.runPrintJob();
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::renderRecordedPage(*recorder.recording(), 50, 96));
  }
}

BENCHMARK(direct_pdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(record_then_pdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(record_only)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(preview_page)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform is set only when the caller chose none. It has to be in place before
  // the QApplication exists, so the run needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Unknown flags end the run with status 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
