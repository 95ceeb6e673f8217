// make_letter HOME --description "DESCRIPTION" [--paragraphs N]
//
// Stores a form letter in the program folder HOME's LETTER.DBF for the
// letter benchmark: an address block, a salutation with the first name, and
// N paragraphs of body text (default 14, two Letter pages in 11-point
// Liberation Serif) that mention the city and the ZIP code, each marker in a
// font of its own.
#include <QApplication>
#include <QDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "data/system_tables.h"
#include "letters/letter_rtf.h"
#include "letters/letter_store.h"
#include "platform/batch_ui.h"

namespace {

QTextCharFormat font(const QString& family, double size, bool bold = false) {
  QTextCharFormat f;
  f.setFontFamilies({family});
  f.setFontPointSize(size);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTextStream err(stderr);
  const QStringList args = QApplication::arguments().mid(1);
  QString home, description = QStringLiteral("Bench letter");
  int paragraphs = 14;
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == "--description" && i + 1 < args.size()) {
      description = args[++i];
    } else if (args[i] == "--paragraphs" && i + 1 < args.size()) {
      paragraphs = args[++i].toInt();
    } else if (home.isEmpty()) {
      home = args[i];
    } else {
      err << "usage: make_letter HOME --description DESCRIPTION [--paragraphs N]\n";
      return 2;
    }
  }
  if (home.isEmpty()) {
    err << "usage: make_letter HOME --description DESCRIPTION [--paragraphs N]\n";
    return 2;
  }

  QTextDocument doc;
  QTextCursor c(&doc);
  const QTextCharFormat body = font("Liberation Serif", 11);
  c.insertText("[Long Date]", body);
  c.insertBlock();
  c.insertBlock();
  c.insertText("[Name and Address]", font("Liberation Sans", 10));
  c.insertBlock();
  c.insertText("Dear ", body);
  c.insertText("[First]", font("Liberation Serif", 11, true));
  c.insertText(",", body);
  for (int p = 0; p < paragraphs; ++p) {
    c.insertBlock();
    c.insertText("Thank you for your continued support of our work in ", body);
    c.insertText("[City]", font("Liberation Sans", 11, true));
    c.insertText(
        ". This season we are writing to every member of the association about the plans "
        "for the coming year, the meetings in each district and the annual report, which "
        "will reach you by post at ",
        body);
    c.insertText("[City+State+Zip]", font("Liberation Mono", 10));
    c.insertText(
        " in the spring. Please keep this letter with your papers; the reference on it "
        "helps us answer questions quickly and keeps our costs down for everyone.",
        body);
  }
  c.insertBlock();
  c.insertText("Yours sincerely,", body);

  platform::BatchUi ui(err, true);
  data::RecordCursor cursor;
  data::Apollo engine(&cursor);
  QDir().mkpath(home + "/sysdata");
  data::SystemTables tables(home + "/sysdata/", ui);
  if (!tables.openLetterTable(cursor, engine)) return 1;
  letters::LetterStore store(cursor, ui);
  if (!store.store(true, description, letters::letterRtf(doc, platform::PageLayout()))) return 1;
  return 0;
}
