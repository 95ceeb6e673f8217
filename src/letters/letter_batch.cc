// The letters command of quillpost-batch: see letter_batch.h.
#include "letters/letter_batch.h"

#include <QFileInfo>
#include <QTextDocument>

#include "data/address_file.h"
#include "data/system_tables.h"
#include "letters/letter_rtf.h"
#include "letters/letter_run.h"
#include "letters/letter_store.h"

namespace letters {

// The letters command takes two options of its own, letter and copies; the second list is left
// empty.
printing::BatchCommandOptions lettersCommandOptions() {
  return {{"letter", "copies"}, {}};
}

namespace {

// The stored letter whose description is text (blanks around it ignored).
bool findLetter(data::RecordCursor& cursor, const QString& text, QByteArray* rtf) {
  // Walks every record from the first and skips deleted ones. The first match wins, so of two
  // letters with the same description the earlier in cursor order is printed.
  for (cursor.first(); !cursor.eof(); cursor.next()) {
    // The comparison is exact and case-sensitive once blanks at both ends are trimmed.
    if (cursor.deleted() || cursor.text("DESCRIPT").trimmed() != text.trimmed()) continue;
    *rtf = storedLetterRtf(cursor);
    return true;
  }
  return false;
}

}  // namespace

int runLettersCommand(printing::BatchSession& session) {
  const printing::BatchArguments& args = session.arguments();
  platform::Ui& ui = session.ui();
  const QString description = args.options.value("letter");
  if (description.trimmed().isEmpty()) {
    session.report(QStringLiteral("Give the letter to print with --letter DESCRIPTION."));
    return 1;
  }
  // Without --copies one copy is printed; a value that is not a number or lies outside
  // 1..kMaxLetterCopies ends the command with exit code 1.
  int copies = 1;
  if (args.options.contains("copies")) {
    bool ok = false;
    copies = args.options.value("copies").toInt(&ok);
    if (!ok || copies < 1 || copies > kMaxLetterCopies) {
      session.report(QStringLiteral("--copies must lie between 1 and %1.").arg(kMaxLetterCopies));
      return 1;
    }
  }

  QByteArray rtf;
  {
    data::RecordCursor cursor;
    data::Apollo engine(&cursor);
    data::SystemTables tables(session.sysdataFolder(), ui);
    if (!tables.openLetterTable(cursor, engine)) return 1;
    if (!findLetter(cursor, description, &rtf)) {
      session.report(QStringLiteral("No letter is called \"%1\".").arg(description));
      return 1;
    }
  }
  QTextDocument letter;
  platform::PageLayout page;
  QString error;
  if (!loadLetter(rtf, letter, &page, &error)) {
    session.report(QStringLiteral("The letter \"%1\" cannot be read: %2").arg(description, error));
    return 1;
  }

  LetterPrintRequest request;
  request.copies = copies;
  // A batch run shows no windows, so the print dialog is never asked for.
  request.askPrintDialog = false;
  if (!session.chooseRecords(&request.scope)) return 1;

  const printing::PrintServices services = session.printServices();
  const QString pdf = args.pdf;
  LetterPrintHooks hooks;
  // services and pdf are captured by value because the hook may run after this function's locals
  // would otherwise be gone. A relative --pdf path is made absolute against the current directory.
  hooks.printerCanvas = [services, pdf]() -> std::unique_ptr<platform::PrintCanvas> {
    auto canvas = printing::makePrinterCanvas(services);
    if (!pdf.isEmpty()) canvas->setPdfFileName(QFileInfo(pdf).absoluteFilePath());
    return canvas;
  };
  // onPrint captures run by reference, so it is cleared again once the job returns, and the canvas
  // keeps no handle to the run.
  hooks.runStatus = [](platform::PrintCanvas& canvas, LetterRun& run) {
    canvas.onBeforePrint = nullptr;
    canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintLetters(c); };
    printing::PrintStatusOutcome outcome;
    outcome.job = canvas.runPrintJob();
    canvas.onPrint = nullptr;
    return outcome;
  };
  LetterPrintJob job(session.engine(), ui, services, hooks);
  const LetterJobEnd end = job.print(letter, page, request);
  if (!job.endLine().isEmpty()) session.report(job.endLine());
  return end == LetterJobEnd::Completed ? 0 : 1;
}

}  // namespace letters
