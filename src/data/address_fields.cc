/*
 * Defines the address file's schema as static tables: stored fields with types and widths, index
 * tag expressions, the order tags are checked in, and the record cursor's field list. It also
 * computes the calculated fields from a reader of stored values. The three reference-returning
 * tables are built on first call and shared afterwards. addressPersistentFields instead converts
 * its rows into a fresh list on every call.
 */
#include "data/address_fields.h"

#include "data/stored_date.h"

namespace data {

const QList<StoredField>& addressStoredFields() {
  // The list order is the file's field order. Only entries flagged true take a width from the
  // user's settings in createAddressFile, so MIDDLE, DATE, ISDEL, TAG and MEMO always keep the
  // width given here.
  static const QList<StoredField> fields = {
      {"LNAME", 'C', 30, true},  {"FNAME", 'C', 30, true},   {"MIDDLE", 'C', 1, false},
      {"PREFIX", 'C', 12, true}, {"TITLE", 'C', 30, true},   {"ORG", 'C', 30, true},
      {"STREET", 'C', 40, true}, {"STREET2", 'C', 40, true}, {"CITY", 'C', 30, true},
      {"STATE", 'C', 20, true},  {"ZIP", 'C', 10, true},     {"COUNTRY", 'C', 30, true},
      {"DATE", 'C', 15, false},  {"PHONE", 'C', 30, true},   {"PHONE2", 'C', 30, true},
      {"FAX", 'C', 40, true},    {"EMAIL", 'C', 40, true},   {"CODES", 'C', 30, true},
      {"USER1", 'C', 40, true},  {"USER2", 'C', 40, true},   {"ISDEL", 'L', 1, false},
      {"TAG", 'C', 8, false},    {"MEMO", 'M', 10, false},
  };
  return fields;
}

const QList<TagDef>& addressTags() {
  // Each expression is handed to the engine as a tag key, in this order. addressTagCheckOrder
  // holds the same 26 names in another order.
  static const QList<TagDef> tags = {
      {"NAME", "UPPER(LNAME-FNAME)"},
      {"LNAME", "UPPER(LNAME)+UPPER(FNAME)"},
      {"FNAME", "UPPER(FNAME)"},
      {"TITLE", "UPPER(TITLE)"},
      {"ORG", "UPPER(ORG)"},
      {"STREET", "UPPER(STREET)"},
      {"STREET2", "UPPER(STREET2)"},
      {"CITY", "UPPER(CITY+STATE)"},
      {"STATE", "UPPER(STATE)"},
      {"ZIP", "UPPER(ZIP)"},
      {"COUNTRY", "UPPER(COUNTRY)"},
      {"PHONE", "UPPER(PHONE)"},
      {"PHONE2", "UPPER(PHONE2)"},
      {"EMAIL", "UPPER(EMAIL)"},
      {"FAX", "UPPER(FAX)"},
      {"USER1", "UPPER(USER1)"},
      {"USER2", "UPPER(USER2)"},
      {"DATE", "UPPER(DATE)"},
      {"TAG", "UPPER(TAG)"},
      {"CODES", "UPPER(CODES)"},
      {"PREFIX", "UPPER(PREFIX)"},
      {"MIDDLE", "UPPER(MIDDLE)"},
      {"DELETED", "DELETED()"},
      {"STATEZIP", "UPPER(STATE-ZIP)"},
      {"ISDEL", "ISDEL"},
      {"NOTISDEL", "!ISDEL"},
  };
  return tags;
}

const QStringList& addressTagCheckOrder() {
  // checkValidIndex stops at the first missing name. This order therefore only decides which
  // missing tag is met first, not the outcome.
  static const QStringList order = {
      "NAME",   "LNAME",   "FNAME", "TITLE",   "ORG",      "STREET", "STREET2",  "CITY",  "STATE",
      "ZIP",    "COUNTRY", "PHONE", "PHONE2",  "EMAIL",    "FAX",    "DATE",     "CODES", "PREFIX",
      "MIDDLE", "USER1",   "USER2", "DELETED", "STATEZIP", "ISDEL",  "NOTISDEL", "TAG"};
  return order;
}

QList<PersistentField> addressPersistentFields() {
  // Compact literal form converted below into PersistentField values.
  struct Row {
    const char* name;
    const char* label;
    FieldKind kind;
    bool calculated;
    int width;
    int displayWidth;  // 0 = shown at its width
    bool visible;
  };
  // The five calculated rows have no stored column; their values come from addressCalculatedField.
  // DATE is stored but hidden, and DisplayDate is the visible form of it.
  static const Row rows[] = {
      {"Tagged", "Tagged", FieldKind::kLogical, true, 1, 0, true},
      {"FullName", "Full Name", FieldKind::kText, true, 35, 0, false},
      {"FullNameWithPrefix", "Full Name & Prefix", FieldKind::kText, true, 35, 0, false},
      {"CityStateZip", "City, State & Zip", FieldKind::kText, true, 35, 0, false},
      {"LNAME", "Last Name", FieldKind::kText, false, 30, 20, true},
      {"FNAME", "First Name", FieldKind::kText, false, 30, 15, true},
      {"MIDDLE", "Middle", FieldKind::kText, false, 1, 0, true},
      {"PREFIX", "Prefix", FieldKind::kText, false, 12, 4, true},
      {"TITLE", "Title", FieldKind::kText, false, 30, 20, true},
      {"ORG", "Organization", FieldKind::kText, false, 30, 20, true},
      {"STREET", "Address 1", FieldKind::kText, false, 40, 0, true},
      {"STREET2", "Address 2", FieldKind::kText, false, 40, 20, true},
      {"CITY", "City", FieldKind::kText, false, 30, 15, true},
      {"STATE", "State", FieldKind::kText, false, 20, 5, true},
      {"ZIP", "Zip/Postal Code", FieldKind::kText, false, 10, 10, true},
      {"COUNTRY", "Country", FieldKind::kText, false, 30, 15, true},
      {"PHONE", "Phone 1", FieldKind::kText, false, 30, 15, true},
      {"PHONE2", "Phone 2", FieldKind::kText, false, 30, 15, true},
      {"FAX", "Fax", FieldKind::kText, false, 40, 0, true},
      {"EMAIL", "Email", FieldKind::kText, false, 40, 0, true},
      {"CODES", "Codes", FieldKind::kText, false, 30, 0, true},
      {"USER1", "Comment 1", FieldKind::kText, false, 40, 15, true},
      {"USER2", "Comment 2", FieldKind::kText, false, 40, 15, true},
      {"MEMO", "MEMO", FieldKind::kMemo, false, 10, 0, false},
      {"ISDEL", "Deleted", FieldKind::kLogical, false, 1, 0, false},
      {"DATE", "Actual Date", FieldKind::kText, false, 15, 0, false},
      {"DisplayDate", "Date", FieldKind::kText, true, 12, 0, true},
      {"TAG", "TAG", FieldKind::kText, false, 8, 0, false},
  };
  QList<PersistentField> out;
  for (const Row& r : rows) {
    PersistentField f;
    f.name = QString::fromLatin1(r.name);
    f.label = QString::fromLatin1(r.label);
    f.kind = r.kind;
    f.calculated = r.calculated;
    f.width = r.width;
    // Example: STREET (40, 0) becomes displayAtWidth true with displayWidth 40. LNAME (30, 20)
    // becomes displayAtWidth false with displayWidth 20.
    f.displayAtWidth = r.displayWidth == 0;
    f.displayWidth = r.displayWidth ? r.displayWidth : r.width;
    f.visible = r.visible;
    out.append(f);
  }
  return out;
}

namespace {

// Only the space character is skipped; tabs and other whitespace stay.
QString trimLeading(const QString& s) {
  qsizetype i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.mid(i);
}

// An all-blank string becomes empty.
QString trimTrailing(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.left(n);
}

}  // namespace

// Any name other than the five calculated fields yields an invalid QVariant. Tagged is true only
// when TAG equals globalTagId exactly.
QVariant addressCalculatedField(const QString& name, const FieldReader& read,
                                const QString& globalTagId) {
  // Stored values come without their trailing blanks, so a record without a
  // middle initial still gets one blank between first and last name.
  if (name == "Tagged") return read("TAG") == globalTagId;
  // The stored DATE text is converted to its display form by storedDateToDisplay.
  if (name == "DisplayDate") return storedDateToDisplay(read("DATE"));
  // Example: FNAME "Ann", MIDDLE "", LNAME "Lee" gives "Ann " trimmed to "Ann", then "Ann Lee".
  // With MIDDLE "B" the result is "Ann B Lee".
  if (name == "FullName")
    return trimTrailing(read("FNAME") + ' ' + read("MIDDLE")) + ' ' + read("LNAME");
  if (name == "FullNameWithPrefix") {
    // With an empty PREFIX the front starts with a blank, hence the trimLeading. For example "",
    // "Ann", "" gives " Ann ", which becomes "Ann" and then "Ann Lee".
    QString front = read("PREFIX") + ' ' + read("FNAME") + ' ' + read("MIDDLE");
    return trimTrailing(trimLeading(front)) + ' ' + read("LNAME");
  }
  if (name == "CityStateZip")
    return trimLeading(read("CITY")) + ' ' + trimLeading(read("STATE")) + ' ' + read("ZIP");
  return QVariant();
}

}  // namespace data
