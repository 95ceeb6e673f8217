// Reading address cards (.vcf, versions 2.1, 3 and 4) as rows for the
// import: readVCards and the fixed columns kVCardColumns a card fills.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <iterator>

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

// A file larger than this is refused: address cards never come near it,
// and the whole file is read at once.
inline constexpr qsizetype kMostVCardFileBytes = 64 << 20;

// True when bytes look like a card file: its first line that is not blank
// is BEGIN:VCARD.
bool looksLikeVCard(const QByteArray& bytes);

// One row of kVCardColumnCount values per card of bytes. Folded lines are
// unfolded, escapes and quoted-printable values decoded; values are UTF-8
// unless a CHARSET parameter names Windows-1252 or Latin-1. A card's
// second address, further phones and e-mail addresses, which have no field
// of their own, go into its note so that nothing is lost. Text outside
// BEGIN:VCARD ... END:VCARD is skipped; a card left open at the end counts.
QList<QStringList> readVCards(const QByteArray& bytes);

}  // namespace utilities
