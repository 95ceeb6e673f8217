// The widths new address files give their text fields, kept in the settings
// file section [NewFileFieldLengths] (keys "Field" + field name). A width
// below 5 or above 80, read or about to be written, becomes the field's
// default.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace data {

class Settings;

struct NewFileWidths {
  int lname = 30;
  int fname = 30;
  int prefix = 12;
  int title = 30;
  int org = 30;
  int street = 40;
  int street2 = 40;
  int city = 30;
  int state = 20;
  int zip = 10;
  int country = 30;
  int phone = 30;
  int phone2 = 30;
  int fax = 40;
  int email = 40;
  int codes = 30;
  int user1 = 40;
  int user2 = 40;

  static constexpr int kCount = 18;
  // Names of the 18 fields, in the order of the settings keys: "LNAME", ...
  static const QStringList& fieldNames();
  // The default width of a field; 0 for a field without a settable width.
  static int defaultWidth(const QString& field);

  // The width of a field by name (any case); 0 when it has none here.
  int width(const QString& field) const;
  // False for a field without a settable width.
  bool setWidth(const QString& field, int width);
  // The 18 widths keyed by field name ("LNAME" -> 30), the form address file
  // creation takes.
  QHash<QString, int> byFieldName() const;
  // Every width outside 5..80 replaced by its field's default.
  NewFileWidths withinRange() const;

  friend bool operator==(const NewFileWidths&, const NewFileWidths&) = default;
};

// The lowest and highest width the settings file keeps.
inline constexpr int kNewFileWidthMin = 5;
inline constexpr int kNewFileWidthMax = 80;

NewFileWidths loadNewFileWidths(const Settings& settings);
// Writes all 18 keys, after the range replacement.
bool saveNewFileWidths(Settings& settings, const NewFileWidths& widths);
// What the widths dialog's reset gives: the defaults.
inline NewFileWidths newFileWidthDefaults() {
  return NewFileWidths();
}

}  // namespace data
