// The record as clipboard text: lines and their order by the ticked groups,
// the city/state/ZIP spacing, empty lines left out, long records whole.
#include "reports/clipboard_text.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>

#include "platform/scripted_ui.h"

namespace reports {
namespace {

using Values = QHash<QString, QString>;

// The hash is captured by copy. A field missing from it reads as an empty QString, which is how
// these cases leave fields blank.
data::FieldReader readerOf(const Values& values) {
  return [values](const QString& field) { return values.value(field); };
}

// FAX and EMAIL are filled so the "every group" case can show they are never copied.
const Values kFull = {
    {"PREFIX", "Dr."},         {"FNAME", "Inés"},          {"MIDDLE", "Q"},
    {"LNAME", "Østergaard"},   {"TITLE", "Director"},      {"ORG", "Harbor Books"},
    {"STREET", "12 Elm St"},   {"STREET2", "Suite 4"},     {"CITY", "Portland"},
    {"STATE", "OR"},           {"ZIP", "97201-1234"},      {"COUNTRY", "USA"},
    {"PHONE", "503-555-0100"}, {"PHONE2", "503-555-0101"}, {"CODES", "VIP"},
    {"USER1", "likes tea"},    {"USER2", "met 1997"},      {"FAX", "not copied"},
    {"EMAIL", "not@copied"}};

// The arguments follow the dialog's groups in order. ClipboardChoices{} with no arguments ticks
// all five, as the "every group" case shows.
ClipboardChoices only(bool name, bool address, bool phones, bool codes, bool comments) {
  return ClipboardChoices{name, address, phones, codes, comments};
}

TEST(ClipboardText, LinesByGroupAndRule) {
  struct Case {
    const char* what;
    Values values;
    ClipboardChoices choices;
    QString text;
  };
  // Here the organisation and city start with two blanks. The state is empty, so the city line
  // becomes "Springfield", three blanks, an empty state, two blanks, then the ZIP: five blanks in
  // all.
  Values sparse = {{"LNAME", "Smith"},        {"MIDDLE", "J"},  {"ORG", "  Acme"},
                   {"CITY", "  Springfield"}, {"ZIP", "62701"}, {"CODES", "A"}};
  Values orgOnly = {{"ORG", "Red Cross"}, {"PHONE2", "555-0199"}};
  // Every line, the last included, ends in CR LF. The name line is prefix, first, middle with a
  // period, then last, and ends in a blank.
  const Case cases[] = {
      {"every group", kFull, ClipboardChoices{},
       "Dr. Inés Q. Østergaard \r\nDirector\r\nHarbor Books\r\n12 Elm St\r\nSuite 4\r\n"
       "Portland   OR  97201-1234\r\nUSA\r\nPhone  :503-555-0100\r\nPhone 2:503-555-0101\r\n"
       "Codes :VIP\r\nComment 1 :likes tea\r\nComment 2 :met 1997\r\n"},
      {"phones and comments only", kFull, only(false, false, true, false, true),
       "Phone  :503-555-0100\r\nPhone 2:503-555-0101\r\nComment 1 :likes tea\r\n"
       "Comment 2 :met 1997\r\n"},
      {"name and codes only", kFull, only(true, false, false, true, false),
       "Dr. Inés Q. Østergaard \r\nDirector\r\nHarbor Books\r\nCodes :VIP\r\n"},
      // Missing parts leave no gap in the name; the city loses its leading
      // blanks; the organisation keeps them; empty lines are left out.
      {"sparse record", sparse, ClipboardChoices{},
       "J. Smith \r\n  Acme\r\nSpringfield     62701\r\nCodes :A\r\n"},
      {"organisation without a person", orgOnly, ClipboardChoices{},
       "Red Cross\r\nPhone 2:555-0199\r\n"},
      {"nothing ticked", kFull, only(false, false, false, false, false), ""},
      {"empty record", Values{}, ClipboardChoices{}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recordAsClipboardText(readerOf(c.values), c.choices).toStdString(),
              c.text.toStdString())
        << c.what;
  }
}

// Every field at the widest width a file may have: the text runs far past a
// thousand characters and must reach the clipboard whole.
TEST(ClipboardText, LongRecordReachesTheClipboardWhole) {
  Values wide;
  const char* fields[] = {"PREFIX",  "FNAME", "LNAME", "TITLE", "ORG",     "STREET",
                          "STREET2", "CITY",  "STATE", "ZIP",   "COUNTRY", "PHONE",
                          "PHONE2",  "CODES", "USER1", "USER2"};
  char letter = 'a';
  // Sixteen fields of 80 letters each, a different letter per field, so each field's text can be
  // found in the result.
  for (const char* f : fields) wide[f] = QString(80, QChar(letter++));
  wide["MIDDLE"] = "M";

  const QString text = recordAsClipboardText(readerOf(wide), ClipboardChoices{});
  EXPECT_GT(text.size(), 1200);
  EXPECT_TRUE(text.startsWith(wide["PREFIX"] + " " + wide["FNAME"] + " M. "));
  EXPECT_TRUE(text.endsWith("\r\nComment 2 :" + wide["USER2"] + "\r\n"));
  // Twelve lines: name, title, organisation, two streets, city line, country, two phones, codes
  // and two comments.
  EXPECT_EQ(text.count("\r\n"), 12);

  platform::ScriptedUi ui;
  // The clipboard is set first so the check shows the copy replaced what was there.
  QGuiApplication::clipboard()->setText("left over");
  copyRecordToClipboard(readerOf(wide), ClipboardChoices{}, ui);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
  EXPECT_EQ(ui.infoTexts(), QStringList{"Record copied to Windows Clipboard"});
}

}  // namespace
}  // namespace reports
