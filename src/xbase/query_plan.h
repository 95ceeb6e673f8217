// Working out a view from index tags: which records a query can be true for,
// found by walking key ranges of the tags whose keys its clauses compare.
#pragma once

#include <cstdint>

#include "xbase/bitmap.h"
#include "xbase/expr.h"
#include "xbase/status.h"
#include "xbase/table_orders.h"

namespace xbase {

struct QueryPlan {
  bool usable = false;  // false: no clause was answered, scan instead
  Bitmap set;           // records the view can hold
  bool exact = false;   // set is exactly the visible records (no evaluation left)
};

// query may be null (only hideDeleted applies). hideDeleted adds "not marked
// deleted", answered by a DELETED() tag when there is one. exact is the
// SET EXACT setting the query is evaluated with.
Status planQuery(const Expression* query, bool hideDeleted, bool exact, OrderSet& orders,
                 uint32_t recordCount, QueryPlan* out);

}  // namespace xbase
