/*
 * Maps field names to the members of NewFileWidths through one table of member pointers. Lookup by
 * name, the hash form, range checking, loading and saving all walk the same 18 entries in the same
 * order. Loading reads each "Field" + name key, falling back to the member's initializer, then
 * replaces widths out of range. Saving applies the same replacement before it writes every key of
 * the section in a single call.
 */
#include "data/new_file_widths.h"

#include "data/settings.h"

namespace data {

namespace {

struct Entry {
  const char* name;
  int NewFileWidths::*member;
};

// The row order is the order of fieldNames() and of the keys written. A struct member without a
// row here is never read or saved.
constexpr Entry kEntries[NewFileWidths::kCount] = {
    {"LNAME", &NewFileWidths::lname},     {"FNAME", &NewFileWidths::fname},
    {"PREFIX", &NewFileWidths::prefix},   {"TITLE", &NewFileWidths::title},
    {"ORG", &NewFileWidths::org},         {"STREET", &NewFileWidths::street},
    {"STREET2", &NewFileWidths::street2}, {"CITY", &NewFileWidths::city},
    {"STATE", &NewFileWidths::state},     {"ZIP", &NewFileWidths::zip},
    {"COUNTRY", &NewFileWidths::country}, {"PHONE", &NewFileWidths::phone},
    {"PHONE2", &NewFileWidths::phone2},   {"FAX", &NewFileWidths::fax},
    {"EMAIL", &NewFileWidths::email},     {"CODES", &NewFileWidths::codes},
    {"USER1", &NewFileWidths::user1},     {"USER2", &NewFileWidths::user2},
};

// A linear match that ignores letter case, so "zip" finds ZIP. Null for any other name, which the
// callers turn into 0 or false.
const Entry* find(const QString& field) {
  for (const Entry& e : kEntries)
    if (field.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) return &e;
  return nullptr;
}

const QString kSection = QStringLiteral("NewFileFieldLengths");

QString keyOf(const Entry& e) {
  return QStringLiteral("Field") + QLatin1String(e.name);
}

}  // namespace

const QStringList& NewFileWidths::fieldNames() {
  static const QStringList names = [] {
    QStringList out;
    for (const Entry& e : kEntries) out.append(QLatin1String(e.name));
    return out;
  }();
  return names;
}

int NewFileWidths::defaultWidth(const QString& field) {
  const Entry* e = find(field);
  // Reads the member of a default-constructed value, so the result is the initializer in the
  // struct, for example 10 for "ZIP".
  return e ? NewFileWidths().*(e->member) : 0;
}

int NewFileWidths::width(const QString& field) const {
  const Entry* e = find(field);
  return e ? this->*(e->member) : 0;
}

bool NewFileWidths::setWidth(const QString& field, int width) {
  const Entry* e = find(field);
  if (!e) return false;
  this->*(e->member) = width;
  return true;
}

QHash<QString, int> NewFileWidths::byFieldName() const {
  QHash<QString, int> out;
  for (const Entry& e : kEntries) out.insert(QLatin1String(e.name), this->*(e.member));
  return out;
}

NewFileWidths NewFileWidths::withinRange() const {
  const NewFileWidths defaults;
  NewFileWidths out = *this;
  for (const Entry& e : kEntries) {
    const int w = out.*(e.member);
    // Both bounds are inclusive: a street width of 3 becomes 40, while 5 and 80 stay as they are.
    if (w < kNewFileWidthMin || w > kNewFileWidthMax) out.*(e.member) = defaults.*(e.member);
  }
  return out;
}

NewFileWidths loadNewFileWidths(const Settings& settings) {
  NewFileWidths widths;
  for (const Entry& e : kEntries)
    widths.*(e.member) = settings.readInt(kSection, keyOf(e), widths.*(e.member));
  return widths.withinRange();
}

bool saveNewFileWidths(Settings& settings, const NewFileWidths& widths) {
  const NewFileWidths w = widths.withinRange();
  QList<Settings::KeyValue> values;
  // All 18 keys are written, even those equal to their default.
  for (const Entry& e : kEntries) values.append({keyOf(e), QString::number(w.*(e.member))});
  return settings.writeValues(kSection, values);
}

}  // namespace data
