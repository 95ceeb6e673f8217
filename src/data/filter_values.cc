#include "data/filter_values.h"

#include "data/apollo.h"
#include "data/filter_builder.h"
#include "platform/ui.h"

namespace data {

namespace {

const QString kNotDeleted = "!ISDEL";
// The engine takes view expressions of up to 255 characters; the filter gets
// what the deleted-record clause leaves.
constexpr int kMaxViewLength = 255;
const QString kNotDeletedClause = ".and. !ISDEL";

}  // namespace

uint32_t Filter::applyFilter(Apollo& apollo, platform::Ui& ui, const QString& globalTagId) {
  platform::BusyCursor busy(ui);
  const xbase::Table* table = apollo.cursor() ? apollo.cursor()->table() : nullptr;
  FilterExpression built =
      buildQueryString(values, globalTagId, table ? &table->codePage() : nullptr);
  expression = built.text;
  refused = built.refused;
  refusedCriterion = built.refusedCriterion;
  if (built.refused) {
    ui.infoBox(refusedFilterMessage(built));
    apollo.query(kNotDeleted);
    clearQueryVars();
    return 0;
  }
  if (expression.isEmpty()) {
    apollo.query(kNotDeleted);
    return 0;
  }
  if (expression.size() + kNotDeletedClause.size() > kMaxViewLength) {
    ui.infoBox("Sorry - filter is too complex.Please simplify it.");
    apollo.query(kNotDeleted);
    clearQueryVars();
    return 0;
  }
  // A view the engine refuses would leave the previous one in force while the
  // filter seemed set, so it counts as matching nothing.
  uint32_t count = 0;
  if (apollo.query(expression + kNotDeletedClause)) count = apollo.queryRecCount();
  if (count == 0) {
    clearQueryVars();
    apollo.query(kNotDeleted);
  }
  return count;
}

void Filter::clearQueryVars() {
  values = FilterValues();
  expression.clear();
}

}  // namespace data
