/*
 * Loads the state/zip table into range lists per state, then walks the address file for live
 * records whose ZIP lies in none of their STATE's ranges. The finds are added to a custom index
 * keyed on last and first name, built fresh in a file next to the address file, which gives the
 * window its order. The index left by an earlier check is removed first. The walk runs in record
 * order, and keys are added under the new index's order only after it.
 */
#include "utilities/state_zip_check.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

#include "data/text_helpers.h"
#include "utilities/progress_pacer.h"
#include "xbase/table.h"

namespace utilities {

// Deleted rows are skipped and state keys are upper-cased; a state listed on several rows collects
// all of its ranges.
void StateZipRanges::load(data::RecordCursor& csz) {
  ranges_.clear();
  rows_ = 0;
  const xbase::CodePage& codePage = csz.table()->codePage();
  for (csz.first(); !csz.eof(); csz.next()) {
    if (csz.deleted()) continue;
    const QString state = data::upperInCodePage(csz.text("STATE"), codePage);
    ranges_[state].append({csz.text("LOW_ZIP"), csz.text("HIGH_ZIP")});
    ++rows_;
  }
}

// The state must equal a loaded key exactly. The comparison is by text, so "10001" lies between
// "10000" and "14999", and a shorter string sorts by its characters ("9" is above "10000").
bool StateZipRanges::holds(const QString& state, const QString& zip) const {
  const auto it = ranges_.constFind(state);
  if (it == ranges_.constEnd()) return false;
  for (const Range& r : *it)
    if (QString::compare(zip, r.low, Qt::CaseSensitive) >= 0 &&
        QString::compare(zip, r.high, Qt::CaseSensitive) <= 0)
      return true;
  return false;
}

QString StateZipCheck::indexPath() const {
  const data::RecordCursor& c = *engine_.cursor();
  return QFileInfo(c.path()).absolutePath() + "/" + kStateZipIndexName;
}

void StateZipCheck::removeIndex() {
  // The index is made current before it is closed, then the order goes back to record order; the
  // file is deleted only when a path was set.
  if (order_ > 0) {
    engine_.setOrder(order_);
    engine_.indexClose(order_, true);
    engine_.setOrder(0);
  }
  order_ = 0;
  if (!path_.isEmpty()) QFile::remove(path_);
  path_.clear();
}

StateZipCheck::Outcome StateZipCheck::run(bool includeBlank, const Progress& progress) {
  Outcome out;
  data::RecordCursor& c = *engine_.cursor();
  if (!c.isOpen()) return out;
  removeIndex();

  StateZipRanges ranges;
  {
    // The state/zip cursor and engine exist only inside this block; only the ranges loaded from
    // them are kept.
    data::RecordCursor csz(&c.settings());
    data::Apollo cszEngine(&csz);
    // A failed open marks the run failed and shows no box here.
    if (!tables_.openCszTable(csz, cszEngine)) {
      out.failed = true;
      return out;
    }
    ranges.load(csz);
  }

  // A file left by a check that never ended would be taken for ours.
  path_ = indexPath();
  QFile::remove(path_);
  // An order of 0 means the index could not be made.
  order_ = engine_.indexCustom(path_, "upper(LNAME)+upper(FNAME)");
  if (order_ == 0) {
    ui_.infoBox("The list of questionable records could not be made: " +
                QString::fromStdString(engine_.lastError().message()));
    removeIndex();
    out.failed = true;
    return out;
  }

  // The walk is in record order; the finds go into the index afterwards,
  // which is then the order the window shows.
  engine_.setOrder(0);
  const uint32_t total = engine_.queryRecCount();
  std::vector<uint32_t> found;
  ProgressPacer pacer;
  uint32_t visited = 0;
  for (c.first(); !c.eof(); c.next()) {
    ++visited;
    if (!c.deleted()) {
      const QString state = c.text("STATE");
      const QString zip = c.text("ZIP");
      // Unless includeBlank is set, a record with a blank STATE or ZIP is never listed.
      if ((includeBlank || (!state.isEmpty() && !zip.isEmpty())) && !ranges.holds(state, zip))
        found.push_back(c.recNo());
    }
    // A false return from progress stops the walk. It counts as cancelled only if records were
    // left: a stop on the last record is a complete check, and in both cases the finds so far
    // still go into the index.
    if (progress && pacer.due() &&
        !progress(total ? int(qint64(visited) * 100 / total) : 100, int(found.size()))) {
      out.cancelled = visited < total;
      break;
    }
  }

  // The window keeps answering while the finds go into the index; the
  // check is over by then, so a Cancel no longer stops anything.
  engine_.setOrder(order_);
  for (uint32_t recno : found) {
    // Here the answer from progress is ignored.
    if (progress && pacer.due()) progress(100, int(found.size()));
    // Each find is made current and its key added to the custom index.
    if (!engine_.go(recno) || !engine_.keyAdd()) {
      ui_.infoBox("The list of questionable records could not be made: " +
                  QString::fromStdString(engine_.lastError().message()));
      removeIndex();
      out.failed = true;
      return out;
    }
  }
  out.found = int(found.size());
  // The cursor goes to the first record of the custom index, which holds only the finds.
  c.first();
  return out;
}

}  // namespace utilities
