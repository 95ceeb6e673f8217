/*
 * Builds the record's clipboard text by reading named fields through the given reader, group by
 * group as ClipboardChoices asks, then puts it on the system clipboard. Lines collects the output
 * and drops blank lines, so a missing field never leaves an empty line. nameLine and
 * cityStateZipLine assemble the two composite lines before they reach it.
 */
#include "reports/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

#include "platform/ui.h"

namespace reports {
namespace {

// Only the space character is stripped, and only at the front; a value of nothing but spaces gives
// an empty string.
QString trimLeft(const QString& s) {
  qsizetype i = 0;
  while (i < s.size() && s.at(i) == u' ') ++i;
  return s.mid(i);
}

class Lines {
 public:
  void add(const QString& line) {
    if (!line.trimmed().isEmpty()) text_ += line + QStringLiteral("\r\n");
  }
  void addLabelled(const QString& label, const QString& value) {
    // Only a truly empty value is skipped. A value of blanks still yields a line, since the label
    // keeps it from being blank.
    if (!value.isEmpty()) add(label + value);
  }
  QString text() const { return text_; }

 private:
  QString text_;
};

// Prefix, first name, middle initial and last name, each without leading
// blanks and followed by one blank; parts that are empty are left out so
// that a missing prefix or initial leaves no gap.
QString nameLine(const data::FieldReader& read) {
  QString middle = trimLeft(read("MIDDLE"));
  if (!middle.isEmpty()) middle += u'.';
  QString line;
  for (const QString& part :
       {trimLeft(read("PREFIX")), trimLeft(read("FNAME")), middle, trimLeft(read("LNAME"))}) {
    // Each present part is followed by one blank: "Ann", "B" and "Lee" with no prefix give "Ann B.
    // Lee ", ending in a blank.
    if (!part.isEmpty()) line += part + u' ';
  }
  return line;
}

QString cityStateZipLine(const data::FieldReader& read) {
  const QString city = trimLeft(read("CITY")) + u' ';
  const QString state = trimLeft(read("STATE")) + u' ';
  // City, three blanks, state, two blanks, then ZIP as read: "Austin", "TX", "78701" give "Austin
  // TX  78701". With all three empty the line is only blanks, and Lines::add drops it.
  return city + u' ' + u' ' + state + u' ' + read("ZIP");
}

}  // namespace

QString recordAsClipboardText(const data::FieldReader& read, const ClipboardChoices& choices) {
  Lines lines;
  if (choices.name) {
    lines.add(nameLine(read));
    lines.add(read("TITLE"));
    lines.add(read("ORG"));
  }
  if (choices.address) {
    lines.add(read("STREET"));
    lines.add(read("STREET2"));
    lines.add(cityStateZipLine(read));
    lines.add(read("COUNTRY"));
  }
  if (choices.phoneNumbers) {
    lines.addLabelled(QStringLiteral("Phone  :"), read("PHONE"));
    lines.addLabelled(QStringLiteral("Phone 2:"), read("PHONE2"));
  }
  if (choices.codes) lines.addLabelled(QStringLiteral("Codes :"), read("CODES"));
  if (choices.comments) {
    lines.addLabelled(QStringLiteral("Comment 1 :"), read("USER1"));
    lines.addLabelled(QStringLiteral("Comment 2 :"), read("USER2"));
  }
  return lines.text();
}

void copyRecordToClipboard(const data::FieldReader& read, const ClipboardChoices& choices,
                           platform::Ui& ui) {
  // The text is empty when no group is ticked or every chosen field is blank; the clipboard then
  // gets that empty text, and the message still shows.
  const QString text = recordAsClipboardText(read, choices);
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(text);
  ui.infoBox(QStringLiteral("Record copied to Windows Clipboard"));
}

}  // namespace reports
