/*
 * Turns vCard text into rows of kVCardColumnCount strings. VCardReader takes one line at a time.
 * Its State joins folded lines and quoted-printable soft breaks into a single property, caps its
 * size, and passes each finished property through parseLine. BEGIN and END:VCARD open and close a
 * Card, which maps N, FN, ORG, TITLE, ADR, TEL, EMAIL and NOTE onto the columns and moves extras
 * into the note. A card with no name, organisation or address is counted in skipped instead of
 * being kept. Lines go in through addLine, finish() closes the last card, and takeRow hands the
 * rows out in order. readVCards runs all three over one buffer.
 */
#include "utilities/vcard_reader.h"

#include <QRegularExpression>
#include <string>

#include "xbase/codepage.h"

namespace utilities {

namespace {

// Positions within a card's row; the row is sized kVCardColumnCount when a Card is made.
enum Column {
  kFamily,
  kGiven,
  kMiddle,
  kPrefix,
  kTitle,
  kOrg,
  kStreet,
  kStreet2,
  kCity,
  kRegion,
  kCode,
  kCountry,
  kPhone,
  kPhone2,
  kFax,
  kEmail,
  kNote
};

struct Property {
  QByteArray name;    // upper case, group removed
  QByteArray params;  // upper case, ";"-separated
  QByteArray value;   // raw
};

// Fails when there is no colon or when the colon comes first, leaving no name. For example,
// "item1.TEL;TYPE=CELL:555" gives the name TEL with its group dropped, the params TYPE=CELL and
// the value 555. Only the name and params are upper-cased; the value keeps its case.
bool parseLine(const QByteArray& line, Property* p) {
  // The colon that ends the name and parameters is the first one outside
  // a quoted parameter value.
  bool quoted = false;
  qsizetype colon = -1;
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) {
      colon = i;
      break;
    }
  }
  if (colon <= 0) return false;
  const QByteArray head = line.left(colon).toUpper();
  const qsizetype semi = head.indexOf(';');
  p->name = semi < 0 ? head : head.left(semi);
  p->params = semi < 0 ? QByteArray() : head.mid(semi + 1);
  const qsizetype dot = p->name.lastIndexOf('.');
  if (dot >= 0) p->name = p->name.mid(dot + 1);
  p->value = line.mid(colon + 1);
  return true;
}

// "=41" becomes the byte 0x41. An "=" without two hex digits after it, including a trailing one,
// is kept as it is.
QByteArray decodeQuotedPrintable(const QByteArray& in) {
  QByteArray out;
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in[i] == '=' && i + 2 < in.size()) {
      bool ok = false;
      const int byte = in.mid(i + 1, 2).toInt(&ok, 16);
      if (ok) {
        out += char(byte);
        i += 2;
        continue;
      }
    }
    out += in[i];
  }
  return out;
}

// Quoted-printable is undone first. The value is read as Windows-1252 when a Latin charset is
// declared or the bytes are not valid UTF-8; otherwise it is read as UTF-8. The charset checks are
// substring matches on the upper-cased parameters.
QString decodeText(const Property& p) {
  QByteArray raw = p.value;
  if (p.params.contains("QUOTED-PRINTABLE")) raw = decodeQuotedPrintable(raw);
  const bool latin = p.params.contains("CHARSET=WINDOWS-1252") ||
                     p.params.contains("CHARSET=ISO-8859-1") || p.params.contains("CHARSET=LATIN1");
  if (latin || !xbase::isValidUtf8(std::string_view(raw.constData(), size_t(raw.size())))) {
    std::string text;
    xbase::CodePage::windows1252().decode(std::string_view(raw.constData(), size_t(raw.size())),
                                          &text);
    return QString::fromStdString(text);
  }
  return QString::fromUtf8(raw);
}

// The value's components (split at unescaped ";" unless whole), escapes
// undone.
QStringList components(const QString& value, bool whole = false) {
  QStringList out{QString()};
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar ch = value[i];
    if (ch == '\\' && i + 1 < value.size()) {
      const QChar next = value[++i];
      out.last() += next == 'n' || next == 'N' ? QChar('\n') : next;
    } else if (ch == ';' && !whole) {
      out.append(QString());
    } else {
      out.last() += ch;
    }
  }
  for (QString& s : out) s = s.trimmed();
  return out;
}

// Quotes are dropped and the match is exact. Params are already upper-case, so type must be
// upper-case too.
bool hasType(const QByteArray& params, const char* type) {
  // TYPE=WORK,FAX or TYPE=WORK;TYPE=FAX or the older bare ";FAX".
  for (const QByteArray& param : params.split(';')) {
    const QByteArray values = param.startsWith("TYPE=") ? param.mid(5) : param;
    for (QByteArray v : values.split(',')) {
      v.replace("\"", "");
      if (v == type) return true;
    }
  }
  return false;
}

// Empty text adds nothing. Entries are joined with newlines.
void addToNote(QStringList& row, const QString& text) {
  if (text.isEmpty()) return;
  if (!row[kNote].isEmpty()) row[kNote] += '\n';
  row[kNote] += text;
}

// Gathers one card's properties into a row of empty strings, filled as the properties come.
class Card {
 public:
  Card() : row_(kVCardColumnCount) {}

  // A later N replaces an earlier one. The middle name is cut to its initial. haveN_ is set only
  // when the family or given name is present. Only the organisation's first component is kept. A
  // second or later EMAIL goes to the note.
  void add(const Property& p) {
    const QString text = decodeText(p);
    if (p.name == "N") {
      const QStringList c = components(text);
      row_[kFamily] = c.value(0);
      row_[kGiven] = c.value(1);
      row_[kMiddle] = c.value(2).left(1);
      row_[kPrefix] = c.value(3);
      haveN_ = !c.value(0).isEmpty() || !c.value(1).isEmpty();
    } else if (p.name == "FN") {
      fullName_ = components(text).join(' ').trimmed();
    } else if (p.name == "ORG") {
      row_[kOrg] = components(text).value(0);
    } else if (p.name == "TITLE") {
      row_[kTitle] = components(text).join(' ').trimmed();
    } else if (p.name == "ADR") {
      address(components(text));
    } else if (p.name == "TEL") {
      phone(components(text).join(' ').trimmed(), p.params);
    } else if (p.name == "EMAIL") {
      const QString mail = components(text).join(' ').trimmed();
      if (row_[kEmail].isEmpty())
        row_[kEmail] = mail;
      else
        notes_ << "E-mail: " + mail;
    } else if (p.name == "NOTE") {
      noteText_ << components(text, true).value(0);
    }
  }

  // FN "Mary Ann Smith" gives the family name "Smith" and the given name "Mary Ann"; a name
  // without a blank is all family name. NOTE texts come first in the note, then the overflow
  // entries.
  QStringList finish() {
    // Without N, the formatted name: its last word is the family name.
    if (!haveN_ && !fullName_.isEmpty()) {
      const qsizetype blank = fullName_.lastIndexOf(' ');
      row_[kFamily] = blank < 0 ? fullName_ : fullName_.mid(blank + 1);
      row_[kGiven] = blank < 0 ? QString() : fullName_.left(blank);
    }
    for (const QString& n : noteText_) addToNote(row_, n);
    for (const QString& n : notes_) addToNote(row_, n);
    return row_;
  }

 private:
  // The street component's lines come first, then the extended part, then the PO box. For a street
  // of "1 Main St" and "Apt 4" on two lines and box 12, kStreet is "1 Main St" and kStreet2 is
  // "Apt 4, PO Box 12". Only the first ADR fills columns; later ones go to the note as a single
  // line, without their blank pieces.
  void address(const QStringList& c) {
    // Components: PO box, extended, street, locality, region, code, country.
    QStringList lines = c.value(2).split('\n', Qt::SkipEmptyParts);
    for (QString& l : lines) l = l.trimmed();
    if (!c.value(1).isEmpty()) lines << c.value(1);
    if (!c.value(0).isEmpty()) lines << "PO Box " + c.value(0);
    if (haveAddress_) {
      notes_ << "Address: " + (lines + QStringList{c.value(3), c.value(4), c.value(5), c.value(6)})
                                  .filter(QRegularExpression("\\S"))
                                  .join(", ");
      return;
    }
    haveAddress_ = true;
    row_[kStreet] = lines.value(0);
    row_[kStreet2] = lines.mid(1).join(", ");
    row_[kCity] = c.value(3);
    row_[kRegion] = c.value(4);
    row_[kCode] = c.value(5);
    row_[kCountry] = c.value(6);
  }

  // A fax takes kFax if it is empty. Other numbers take kPhone, then kPhone2. A number that finds
  // no free column goes to the note, labelled Fax or Phone.
  void phone(const QString& number, const QByteArray& params) {
    if (number.isEmpty()) return;
    if (hasType(params, "FAX")) {
      if (row_[kFax].isEmpty()) {
        row_[kFax] = number;
        return;
      }
    } else if (row_[kPhone].isEmpty()) {
      row_[kPhone] = number;
      return;
    } else if (row_[kPhone2].isEmpty()) {
      row_[kPhone2] = number;
      return;
    }
    notes_ << (hasType(params, "FAX") ? "Fax: " : "Phone: ") + number;
  }

  QStringList row_;
  QString fullName_;
  bool haveN_ = false;
  bool haveAddress_ = false;
  QStringList noteText_;
  QStringList notes_;
};

}  // namespace

// Skips a UTF-8 byte-order mark and leading whitespace, then compares the next 11 bytes to
// BEGIN:VCARD without regard to case.
bool looksLikeVCard(const QByteArray& bytes) {
  qsizetype at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (at < bytes.size() && QByteArray(" \t\r\n").contains(bytes[at])) ++at;
  return bytes.mid(at, 11).toUpper() == "BEGIN:VCARD";
}

// --- VCardReader

struct VCardReader::State {
  // The property being unfolded: a line starting with a blank or a tab goes
  // on the one before, and so does the line after a quoted-printable value
  // ending in "=" (the older version's soft line break).
  QByteArray property;
  // tooLong is set when the property passed kMostVCardPropertyBytes or one of its lines arrived
  // cut. Such a property is dropped when it ends.
  bool haveProperty = false;
  bool tooLong = false;
  // Where the name and parameters end (the first colon outside a quoted
  // parameter value), once seen; the search resumes where it stopped so
  // that a long folded value is looked through once.
  qsizetype headEnd = -1;
  qsizetype headScanned = 0;
  bool headQuoted = false;
  bool quotedPrintable = false;
  bool softBreak = false;
  bool firstLine = true;

  bool inCard = false;
  Card card;
  QList<QStringList> rows;
  int skipped = 0;

  // Once the property is too long, its buffer is freed and the rest of it is ignored. The head
  // scan resumes at headScanned, and the quoted-printable test looks only at the name and
  // parameters.
  void append(QByteArrayView bytes) {
    if (tooLong) return;
    if (property.size() + bytes.size() > kMostVCardPropertyBytes) {
      tooLong = true;
      property.clear();
      return;
    }
    property.append(bytes);
    if (headEnd >= 0) return;
    for (; headScanned < property.size(); ++headScanned) {
      const char ch = property[headScanned];
      if (ch == '"') headQuoted = !headQuoted;
      if (ch == ':' && !headQuoted) {
        headEnd = headScanned;
        quotedPrintable = property.left(headEnd).toUpper().contains("QUOTED-PRINTABLE");
        break;
      }
    }
  }

  // cut marks a line that arrived truncated, so the property is dropped from the start.
  void startProperty(QByteArrayView line, bool cut) {
    property.clear();
    haveProperty = true;
    tooLong = cut;
    headEnd = -1;
    headScanned = 0;
    headQuoted = false;
    quotedPrintable = false;
    append(line);
  }

  // A BEGIN inside an open card closes that card first, as if its END had come. Properties outside
  // any card are ignored.
  void endProperty() {
    if (!haveProperty) return;
    haveProperty = false;
    Property p;
    if (tooLong || !parseLine(property, &p)) return;
    if (p.name == "BEGIN" && p.value.trimmed().toUpper() == "VCARD") {
      if (inCard) endCard();
      card = Card();
      inCard = true;
    } else if (p.name == "END" && p.value.trimmed().toUpper() == "VCARD") {
      if (inCard) endCard();
      inCard = false;
    } else if (inCard) {
      card.add(p);
    }
  }

  // The row is kept only if a name, organisation or address column holds text. A card with only a
  // phone or e-mail counts as skipped.
  void endCard() {
    QStringList row = card.finish();
    card = Card();
    for (const Column c :
         {kFamily, kGiven, kOrg, kStreet, kStreet2, kCity, kRegion, kCode, kCountry})
      if (!row[c].isEmpty()) {
        rows.append(std::move(row));
        return;
      }
    ++skipped;
  }
};

VCardReader::VCardReader() : state_(std::make_unique<State>()) {}
VCardReader::~VCardReader() = default;

// The byte-order mark is looked for on the first line only. A line starting with a blank or a tab
// continues a folded property. After a soft break the "=" is removed and the whole line is
// appended; a folded line loses its one leading blank. Any other line ends the open property and
// starts the next.
void VCardReader::addLine(QByteArrayView line, bool cut) {
  State& s = *state_;
  if (s.firstLine && line.startsWith("\xEF\xBB\xBF")) line = line.sliced(3);
  s.firstLine = false;
  const bool folded = !line.isEmpty() && (line[0] == ' ' || line[0] == '\t');
  if (s.haveProperty && (s.softBreak || folded)) {
    if (cut) s.tooLong = true;
    if (s.softBreak) {
      if (!s.tooLong) s.property.chop(1);  // the "="
      s.append(line);
    } else {
      s.append(line.sliced(1));
    }
  } else {
    s.endProperty();
    s.startProperty(line, cut);
  }
  // While the property is too long its buffer is empty, so the line itself is checked instead.
  // That way a cut quoted-printable value still takes in its soft-broken continuation lines.
  s.softBreak = s.quotedPrintable && (s.tooLong ? line.endsWith('=') : s.property.endsWith('='));
}

// Ends the last property and closes a card that had no END line.
void VCardReader::finish() {
  State& s = *state_;
  s.endProperty();
  if (s.inCard) s.endCard();
  s.inCard = false;
}

// Rows come out in the order their cards ended.
bool VCardReader::takeRow(QStringList* row) {
  if (state_->rows.isEmpty()) return false;
  *row = state_->rows.takeFirst();
  return true;
}

int VCardReader::skipped() const {
  return state_->skipped;
}

// Lines are split at LF, and a CR before it is dropped. A last line without a newline is still
// read, because end falls back to the buffer's size.
QList<QStringList> readVCards(const QByteArray& bytes) {
  VCardReader reader;
  qsizetype at = 0;
  while (at < bytes.size()) {
    qsizetype end = bytes.indexOf('\n', at);
    if (end < 0) end = bytes.size();
    QByteArrayView line(bytes.constData() + at, end - at);
    if (line.endsWith('\r')) line.chop(1);
    reader.addLine(line);
    at = end + 1;
  }
  reader.finish();
  QList<QStringList> rows;
  QStringList row;
  while (reader.takeRow(&row)) rows.append(row);
  return rows;
}

}  // namespace utilities
