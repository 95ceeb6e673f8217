// The main window's filter: the criteria typed into the filter form, the
// expression built from them, and applying it to the open address file.
//
// The criteria live here rather than in the form so that they survive it and
// can be saved to a file and restored.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace platform {
class Ui;
}

namespace data {

class Apollo;

// One criterion box of the filter form and the expression it compares.
struct FilterCriterion {
  const char* box;         // the form's box
  const char* expression;  // compared expression, in the address file's fields
};

inline constexpr int kFilterCriterionCount = 18;

// The criteria in their fixed order, which is also the order of the clauses.
inline constexpr std::array<FilterCriterion, kFilterCriterionCount> kFilterCriteria = {{
    {"qLName", "LNAME"},
    {"qFName", "FNAME"},
    {"qTitle", "TITLE"},
    {"qOrg", "ORG"},
    {"qStreet", "STREET"},
    {"qstreet2", "STREET2"},
    {"qZip", "ZIP"},
    {"qCity", "CITY+STATE"},
    {"qState", "STATE"},
    {"qCountry", "COUNTRY"},
    {"qPhone", "PHONE"},
    {"qphone2", "PHONE2"},
    {"qFax", "FAX"},
    {"qEmail", "EMAIL"},
    {"quser1", "USER1"},
    {"quser2", "USER2"},
    {"qDate", "DATE"},
    {"qCodes", "CODES"},
}};

// Positions of the criteria in FilterValues::texts.
enum FilterCriterionId {
  kFilterLast,
  kFilterFirst,
  kFilterTitle,
  kFilterOrg,
  kFilterStreet,
  kFilterStreet2,
  kFilterZip,
  kFilterCity,
  kFilterState,
  kFilterCountry,
  kFilterPhone,
  kFilterPhone2,
  kFilterFax,
  kFilterEmail,
  kFilterUser1,
  kFilterUser2,
  kFilterDate,
  kFilterCodes,
};

struct FilterValues {
  std::array<QString, kFilterCriterionCount> texts;  // as typed, in kFilterCriteria's order
  bool taggedOnly = false;

  bool operator==(const FilterValues&) const = default;
};

// The filter in force on the open address file.
class Filter {
 public:
  FilterValues values;
  QString expression;  // without the deleted-record clause; empty = no filter
  // Whether the last applyFilter refused a criterion it could not use (the
  // user was told), and which one (-1: the tag clause, or none refused), so
  // that the form can keep what was typed for the user to change.
  bool refused = false;
  int refusedCriterion = -1;

  // Builds the expression from the values and sets the file's view to it.
  // Returns the number of matching records, 0 when no filter is in force
  // afterwards: none was given, it was too long or a criterion could not be
  // used (the user is told), or it matched nothing (dropped silently). Whenever 0 is
  // returned the view shows every record not marked deleted.
  uint32_t applyFilter(Apollo& apollo, platform::Ui& ui, const QString& globalTagId);

  // Empties the values, the tagged-only flag and the expression.
  void clearQueryVars();
};

}  // namespace data
