// The preferences the record view follows when records are added, read from
// [Adding] of the settings file.
#pragma once

#include <QMap>
#include <QString>

#include "data/settings.h"

namespace mainwindow {

struct Preferences {
  bool plugDate = false;
  bool plugCityState = false;
  bool autoDupCheck = false;
  bool carryOrg = false, carrySA1 = false, carrySA2 = false, carryCity = false;
  bool carryState = false, carryZip = false, carryCountry = false;
  QString defaultCountry;
  // Skip flags by their settings key (SkipLastName, ...).
  QMap<QString, bool> skip;

  bool skips(const QString& key) const { return skip.value(key, false); }
};

// The skip flags and the fields of the editors they leave out of the Tab order.
struct SkipFlag {
  const char* key;
  const char* field;  // "DATE" for the date button
};
const QList<SkipFlag>& skipFlags();

Preferences loadPreferences(const data::Settings& settings);

}  // namespace mainwindow
