#include "utilities/delete_records.h"

namespace utilities {

DeleteRecords::Outcome DeleteRecords::fail(Outcome out, const xbase::Status& s) {
  ui_.infoBox("The record could not be deleted: " + QString::fromStdString(s.message()));
  out.failed = true;
  return out;
}

DeleteRecords::Outcome DeleteRecords::run(DeleteRange range, const QString& filter,
                                          const Progress& progress) {
  Outcome out;
  data::RecordCursor& c = *engine_.cursor();
  if (!c.isOpen()) return out;
  const QString view = engine_.dbFilter();
  QString scope = view;
  if (range == DeleteRange::kAll)
    scope.clear();
  else if (range == DeleteRange::kNotFilter && !filter.isEmpty())
    scope = ".not.(" + filter + ")";
  // Records flagged deleted stay hidden, and so do records whose ISDEL alone
  // says deleted: neither is counted again nor written again.
  engine_.setDeleted(true);
  if (!engine_.query(scope.isEmpty() ? "!ISDEL" : "(" + scope + ") .and. !ISDEL"))
    return fail(out, engine_.lastError());
  const uint32_t total = engine_.queryRecCount();

  if (range == DeleteRange::kAll) {
    if (!engine_.zap())
      out = fail(out, engine_.lastError());
    else
      out.deleted = int(total);
    engine_.query(view);
    return out;
  }

  // Record order, so that no deletion can move a record within the walk.
  const int order = engine_.indexOrd();
  engine_.setOrder(0);
  c.first();
  while (!c.eof()) {
    // The deletion flag goes into the edit buffer with ISDEL, so the record
    // is written once, whole, or not at all.
    xbase::Status s = c.edit();
    if (s) s = c.setLogical("ISDEL", true);
    if (s) s = c.deleteRecord();
    if (s) s = c.post();
    if (!s) {
      c.cancel();
      out = fail(out, s);
      break;
    }
    ++out.deleted;
    if (progress) progress(total ? int(qint64(out.deleted) * 100 / total) : 100);
    c.next();
  }
  engine_.setOrder(order);
  engine_.query(view);
  return out;
}

}  // namespace utilities
