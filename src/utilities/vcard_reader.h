// Reading address cards (.vcf, versions 2.1, 3 and 4) as rows for the
// import: VCardReader (a line at a time), readVCards (a whole text) and the
// fixed columns kVCardColumns a card fills.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <iterator>
#include <memory>

namespace utilities {

// The columns each card gives, with the address field each goes to.
struct VCardColumn {
  const char* name;   // shown as the column's name when pairing
  const char* field;  // the address field it pairs with by default
};
inline constexpr VCardColumn kVCardColumns[] = {
    {"Family name", "LNAME"}, {"Given name", "FNAME"}, {"Middle initial", "MIDDLE"},
    {"Prefix", "PREFIX"},     {"Job title", "TITLE"},  {"Organisation", "ORG"},
    {"Street", "STREET"},     {"Street 2", "STREET2"}, {"City", "CITY"},
    {"Region", "STATE"},      {"Postal code", "ZIP"},  {"Country", "COUNTRY"},
    {"Phone", "PHONE"},       {"Phone 2", "PHONE2"},   {"Fax", "FAX"},
    {"E-mail", "EMAIL"},      {"Note", "MEMO"},
};
inline constexpr int kVCardColumnCount = int(std::size(kVCardColumns));

// A property longer than this once unfolded (a picture, say) is skipped:
// none of the columns needs one, and an endless folded line must not take
// all memory.
inline constexpr qsizetype kMostVCardPropertyBytes = 1 << 20;

// True when bytes look like a card file: its first line that is not blank
// is BEGIN:VCARD.
bool looksLikeVCard(const QByteArray& bytes);

// Cards read a line at a time, so that a file of any size is read holding
// one card: give each line of the file (its line end removed) to addLine,
// then call finish; takeRow hands over the rows of the cards finished so
// far. Each card gives one row of kVCardColumnCount values. Folded lines are
// unfolded, escapes and quoted-printable values decoded; values are UTF-8
// unless a CHARSET parameter names Windows-1252 or Latin-1. A card's second
// address, further phones and e-mail addresses, which have no field of
// their own, go into its note so that nothing is lost. Text outside
// BEGIN:VCARD ... END:VCARD is skipped; a card left open at the end counts.
// A card with no name, organisation or address gives no row: it would be
// an empty address record.
class VCardReader {
 public:
  VCardReader();
  ~VCardReader();
  VCardReader(const VCardReader&) = delete;
  VCardReader& operator=(const VCardReader&) = delete;

  // cut: the line was longer than the caller keeps and line is only its
  // start; the property it belongs to is skipped.
  void addLine(QByteArrayView line, bool cut = false);
  void finish();
  bool takeRow(QStringList* row);
  // Cards left out for having no name, organisation or address.
  int skipped() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The rows of every card of bytes, read as VCardReader reads them.
QList<QStringList> readVCards(const QByteArray& bytes);

}  // namespace utilities
