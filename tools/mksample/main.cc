// mksample OUT_DIR: writes the sample address file SAMPLE.DBF (with its CDX
// of the address tags and its FPT memo file) into OUT_DIR, replacing any
// earlier one.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/record_cursor.h"
#include "platform/scripted_ui.h"
#include "sample_people.h"

namespace {

// Prints the message to stderr and returns 1, so a caller in main can return the result directly
// as the exit status.
int fail(const QString& what) {
  std::fprintf(stderr, "mksample: %s\n", qPrintable(what));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: mksample OUT_DIR\n");
    return 1;
  }
  // The directory is only named here, not checked; a missing or unwritable OUT_DIR shows up later
  // as a failure of createAddressFile.
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // All three files are removed first, so the new table and its CDX and FPT do not meet leftovers
  // from an earlier run; removing a file that is not there simply does nothing.
  for (const char* ext : {"DBF", "CDX", "FPT"})
    QFile::remove(out.filePath(QString("SAMPLE.") + ext));
  const QString path = out.filePath("SAMPLE.DBF");

  platform::ScriptedUi ui;
  const QString noTag;
  data::RecordCursor cursor;
  data::configureAddressCursor(cursor, &noTag);
  data::Apollo engine(&cursor);
  data::AddressFiles files(ui);
  if (!files.createAddressFile(path, cursor, engine, {})) return fail(ui.lastText());
  if (!files.openTableFile(path, cursor)) return fail("cannot open " + path);

  // Each record is one append followed by a post; every later step runs only while s is still ok,
  // so the first failing status abandons the record and ends the run with its message.
  for (const mksample::SampleRecord& r : mksample::samplePeople()) {
    xbase::Status s = cursor.append();
    for (auto it = r.fields.begin(); s && it != r.fields.end(); ++it)
      s = cursor.setText(it.key(), it.value());
    // Records with an empty memo skip setMemo, so only the sample records that drew a memo write
    // to MEMO.
    if (s && !r.memo.isEmpty()) s = cursor.setMemo("MEMO", r.memo);
    // ISDEL is set to false on every record written here.
    if (s) s = cursor.setLogical("ISDEL", false);
    if (s) s = cursor.post();
    if (!s) return fail(QString::fromStdString(s.message()));
  }
  cursor.close();
  return 0;
}
