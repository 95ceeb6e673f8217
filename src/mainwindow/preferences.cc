/*
 * Reads the [Adding] section into a Preferences value, with each missing key read as false or
 * empty. The skip flags come from one shared table.
 */
#include "mainwindow/preferences.h"

namespace mainwindow {

// Built once on first call and shared. Its 18 entries pair each settings key, spelled as the file
// has it, with the field it skips.
const QList<SkipFlag>& skipFlags() {
  static const QList<SkipFlag> flags = {
      {"SkipLastName", "LNAME"},   {"SkipfirstName", "FNAME"}, {"SkipMiddleInitial", "MIDDLE"},
      {"SkipPrefix", "PREFIX"},    {"Skiptitle", "TITLE"},     {"SkipOrganization", "ORG"},
      {"SkipAddress2", "STREET2"}, {"SkipState", "STATE"},     {"SkipZip", "ZIP"},
      {"SkipCountry", "COUNTRY"},  {"SkipPhone1", "PHONE"},    {"SkipPhone2", "PHONE2"},
      {"SkipFax", "FAX"},          {"SkipEmail", "EMAIL"},     {"SkipCodes", "CODES"},
      {"SkipComments1", "USER1"},  {"Skipcomments2", "USER2"}, {"SkipDate", "DATE"},
  };
  return flags;
}

Preferences loadPreferences(const data::Settings& s) {
  Preferences p;
  const QString a = "Adding";
  p.plugDate = s.readBool(a, "PlugDate", false);
  p.plugCityState = s.readBool(a, "PlugCityState", false);
  p.autoDupCheck = s.readBool(a, "AutoDupCheck", false);
  p.carryOrg = s.readBool(a, "CarryOrg", false);
  p.carrySA1 = s.readBool(a, "CarrySA1", false);
  p.carrySA2 = s.readBool(a, "CarrySA2", false);
  p.carryCity = s.readBool(a, "CarryCity", false);
  p.carryState = s.readBool(a, "CarryState", false);
  p.carryZip = s.readBool(a, "CarryZip", false);
  p.carryCountry = s.readBool(a, "CarryCountry", false);
  p.defaultCountry = s.readString(a, "DefaultCountry");
  // Every table key gets an entry in skip, so skips() finds false both for an unticked flag and
  // for one absent from the file.
  for (const SkipFlag& f : skipFlags()) p.skip[f.key] = s.readBool(a, f.key, false);
  return p;
}

}  // namespace mainwindow
