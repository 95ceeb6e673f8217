// What every quillpost-batch command shares: BatchArguments (the command
// line), parseBatchArguments, and BatchSession (the program folder set up as
// the program's first run does it, the address file opened with its index
// checked, the printer or PDF file chosen, and the Ui that writes to stderr).
#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "platform/batch_ui.h"
#include "printing/print_canvas_factory.h"
#include "printing/record_choice.h"

namespace platform {
class Printers;
}

namespace printing {

enum class BatchRecords { kAll, kFilter, kCurrent };

struct BatchArguments {
  QString command;      // the first argument: "labels", ...
  QString addressFile;  // --file
  BatchRecords records = BatchRecords::kAll;
  QString filter;                  // --filter EXPR
  int currentRecord = 0;           // --current N
  QString pdf;                     // --pdf OUT.pdf
  QString printer;                 // --printer NAME (a print queue)
  bool yes = false;                // --yes: questions are answered Yes
  bool rebuildIndex = false;       // --rebuild-index
  QMap<QString, QString> options;  // the command's own options with a value
  QSet<QString> flags;             // the command's own options without one
};

// The options a command takes besides the shared ones, written without the
// leading dashes.
struct BatchCommandOptions {
  QStringList valued;
  QStringList flags;
};

// Reads args (without the program's name). False with *error for an unknown
// option, a missing or bad value, or more than one record choice.
bool parseBatchArguments(const QStringList& args, const BatchCommandOptions& own,
                         BatchArguments* out, QString* error);

class BatchSession {
 public:
  // err receives the program's messages; programFolder and shareFolder as
  // data::programFolder() and data::shareFolder() give them.
  BatchSession(const BatchArguments& args, QTextStream& err, const QString& programFolder,
               const QString& shareFolder, platform::Printers& printers);

  // A new or empty program folder is set up as the program's first run does
  // (so the shipped templates are there). False with the message written.
  bool setUpProgramFolder();

  // Opens --file (a bare name that is not found is looked for in the DATA
  // folder) exclusively. An index that is missing or cannot be trusted is
  // refused with the program's message, unless --rebuild-index was given:
  // then the sort orders are built anew (records are not packed).
  bool openAddressFile();

  // Makes --printer current, or the PDF printer writing --pdf. False with a
  // message when neither or both were given or the printer is unknown.
  bool selectOutput();

  QString programFolder() const { return programFolder_; }
  QString sysdataFolder() const;
  data::RecordCursor& cursor() { return cursor_; }
  data::Apollo& engine() { return engine_; }
  platform::BatchUi& ui() { return ui_; }
  const BatchArguments& arguments() const { return args_; }
  PrintServices printServices();
  // Writes a message of the run (not one of the program's windows).
  void report(const QString& text);
  // Sets the address file up for --all, --filter or --current (the records
  // not marked deleted, within the filter, as its view; the cursor on the
  // record) and gives the print run's record choice. False with the
  // message written for a filter that is no valid expression, a record the
  // file does not have, or a choice that holds no record ("No records to
  // print": the command then writes nothing). With allowEmpty a choice that
  // holds no record is no error (a count of none is still a count).
  bool chooseRecords(RecordScope* scope, bool allowEmpty = false);

 private:
  BatchArguments args_;
  QTextStream& err_;
  QString programFolder_;
  QString shareFolder_;
  platform::Printers& printers_;
  platform::BatchUi ui_;
  QString tagId_;
  data::RecordCursor cursor_;
  data::Apollo engine_{&cursor_};
};

}  // namespace printing
