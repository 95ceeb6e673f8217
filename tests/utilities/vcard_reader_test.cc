// Address cards read as rows for the import: the fields of versions 3 and 4,
// folded lines, the older quoted-printable values, the name taken from FN
// when N is missing, phones by type, and what has no field of its own kept
// in the note.
#include "utilities/vcard_reader.h"

#include <gtest/gtest.h>

namespace utilities {
namespace {

// Finds the cell of a named field by its position in kVCardColumns. An unknown name records a
// non-fatal failure and gives an empty string, so a misspelled field fails instead of matching
// nothing.
QString column(const QStringList& row, const char* field) {
  for (int i = 0; i < kVCardColumnCount; ++i)
    if (QLatin1String(kVCardColumns[i].field) == QLatin1String(field)) return row[i];
  ADD_FAILURE() << "no column for " << field;
  return QString();
}

TEST(VCardReader, ReadsTheFieldsOfAVersion3Card) {
  // The folded line "Spring", CRLF, space, "field" must unfold to "Springfield". Escaped commas
  // and \n become a comma and a line break. The HOME address, the HOME phone and the second e-mail
  // have no column left, so they are expected in the memo.
  const QList<QStringList> rows = readVCards(
      "BEGIN:VCARD\r\nVERSION:3.0\r\n"
      "N:M\xc3\xbcller;Jos\xc3\xa9;Quentin;Dr.;PhD\r\n"
      "FN:Dr. Jos\xc3\xa9 Q. M\xc3\xbcller\r\n"
      "ORG:Acme\\, Inc.;Sales\r\n"
      "TITLE:Head of Sales\r\n"
      "item1.ADR;TYPE=WORK:;Suite 5;1 Main St\\nBack entrance;Spring\r\n field;IL;62701;USA\r\n"
      "ADR;TYPE=HOME:;;9 Elm Rd;Oslo;;0150;Norway\r\n"
      "TEL;TYPE=WORK,VOICE:555-0100\r\n"
      "TEL;TYPE=\"fax,work\":555-0101\r\n"
      "TEL;TYPE=CELL:555-0102\r\n"
      "TEL;TYPE=HOME:555-0103\r\n"
      "EMAIL;TYPE=INTERNET:jose@example.org\r\n"
      "EMAIL:other@example.org\r\n"
      "NOTE:Met at the fair\\, 2024.\\nCall in May.\r\n"
      "END:VCARD\r\n");
  ASSERT_EQ(rows.size(), 1);
  const QStringList& r = rows[0];
  // Each row has one cell per entry of kVCardColumns, which column() relies on when it indexes the
  // row.
  ASSERT_EQ(r.size(), kVCardColumnCount);
  EXPECT_EQ(column(r, "LNAME"), "Müller");
  EXPECT_EQ(column(r, "FNAME"), "José");
  // The expected middle name is "Q", although the third part of N is "Quentin".
  EXPECT_EQ(column(r, "MIDDLE"), "Q");
  EXPECT_EQ(column(r, "PREFIX"), "Dr.");
  EXPECT_EQ(column(r, "ORG"), "Acme, Inc.");
  EXPECT_EQ(column(r, "TITLE"), "Head of Sales");
  EXPECT_EQ(column(r, "STREET"), "1 Main St");
  // The street's second line, after the escaped \n, comes first, then the extended address "Suite
  // 5", joined by a comma.
  EXPECT_EQ(column(r, "STREET2"), "Back entrance, Suite 5");
  EXPECT_EQ(column(r, "CITY"), "Springfield");
  EXPECT_EQ(column(r, "STATE"), "IL");
  EXPECT_EQ(column(r, "ZIP"), "62701");
  EXPECT_EQ(column(r, "COUNTRY"), "USA");
  EXPECT_EQ(column(r, "PHONE"), "555-0100");
  EXPECT_EQ(column(r, "PHONE2"), "555-0102");
  // A quoted, lower-case TYPE list, "fax,work", still selects the fax column rather than the work
  // phone.
  EXPECT_EQ(column(r, "FAX"), "555-0101");
  EXPECT_EQ(column(r, "EMAIL"), "jose@example.org");
  // Memo order is the card's own NOTE, then the address, phone and e-mail lines. The address line
  // skips empty parts, such as the empty region between Oslo and 0150.
  EXPECT_EQ(column(r, "MEMO"),
            "Met at the fair, 2024.\nCall in May.\n"
            "Address: 9 Elm Rd, Oslo, 0150, Norway\n"
            "Phone: 555-0103\n"
            "E-mail: other@example.org");
}

TEST(VCardReader, ReadsVersion4AndOlderCardsAndSkipsWhatIsOutsideCards) {
  // A byte-order mark and text before the first BEGIN are skipped, and lines end in a bare LF. The
  // 2.1 card's quoted-printable N ends its first line with a soft break "=", so "J" and "ens" join
  // into "Jens". Its ADR bytes are read as Windows-1252.
  const QList<QStringList> rows = readVCards(
      "\xef\xbb\xbfjunk before\n"
      "BEGIN:VCARD\nVERSION:4.0\nFN:Ann Marie Smith\nTEL;VALUE=uri;TYPE=\"voice\":tel:+1-555\n"
      "EMAIL;PREF=1:ann@example.org\nEND:VCARD\n"
      "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=\nens\n"
      "TEL;FAX:555-9\nADR;CHARSET=WINDOWS-1252:;;Stra\xdf"
      "e 1;K\xf6ln;;50667;DE\nEND:VCARD\n"
      "BEGIN:VCARD\nFN:Left Open\n");
  // The last card never reaches END:VCARD, yet it still gives a row, with its last name taken from
  // FN.
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(column(rows[0], "LNAME"), "Smith");
  // With no N, the last word of FN is the last name and all the words before it form the first
  // name.
  EXPECT_EQ(column(rows[0], "FNAME"), "Ann Marie");
  EXPECT_EQ(column(rows[0], "PHONE"), "tel:+1-555");
  EXPECT_EQ(column(rows[0], "EMAIL"), "ann@example.org");
  EXPECT_EQ(column(rows[1], "LNAME"), "Müller");
  EXPECT_EQ(column(rows[1], "FNAME"), "Jens");
  EXPECT_EQ(column(rows[1], "FAX"), "555-9");
  EXPECT_EQ(column(rows[1], "STREET"), "Straße 1");
  EXPECT_EQ(column(rows[1], "CITY"), "Köln");
  EXPECT_EQ(column(rows[2], "LNAME"), "Open");
  // Detection ignores case and any leading blank lines and spaces.
  EXPECT_TRUE(looksLikeVCard("\r\n  begin:vcard\r\n"));
  EXPECT_FALSE(looksLikeVCard("Name,City\n"));
  EXPECT_TRUE(readVCards("no cards here\n").isEmpty());
}

}  // namespace
}  // namespace utilities
