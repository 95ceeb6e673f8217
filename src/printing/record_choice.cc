// RecordChoice: see record_choice.h.
#include "printing/record_choice.h"

#include "data/apollo.h"
#include "platform/ui.h"

namespace printing {

RecordChoice::RecordChoice(data::Apollo& engine, platform::Ui& ui) : engine_(engine), ui_(ui) {}

RecordChoice::~RecordChoice() {
  restore();
}

QString RecordChoice::viewFor(RecordScope scope, uint32_t currentRecord) {
  switch (scope) {
    case RecordScope::AllRecords:
      // Every record not marked deleted, whatever the main window's filter.
      return QStringLiteral("NOT ISDEL");
    case RecordScope::CurrentRecord:
      return QStringLiteral("Recno()=") + QString::number(currentRecord);
    case RecordScope::MatchingFilter:
      break;
  }
  return {};
}

bool RecordChoice::begin(RecordScope scope, bool fromCurrent) {
  restore();
  data::RecordCursor* cursor = engine_.cursor();
  recno_ = engine_.recNo();
  view_ = engine_.dbFilter();
  order_ = engine_.indexOrd();
  active_ = true;
  if (scope != RecordScope::MatchingFilter && !engine_.query(viewFor(scope, recno_))) {
    restore();
    return false;
  }
  cursor->first();
  empty_ = cursor->eof();
  // An empty view has nothing to start from: no word about the current
  // record lying outside it.
  if (empty_) return true;
  if (fromCurrent && recno_ > 0) {
    engine_.go(recno_);
    // The engine goes to a record by number whether the view shows it or
    // not, so the view is asked.
    xbase::Table* table = cursor->table();
    if (cursor->eof() || !table || !table->isVisible()) {
      ui_.infoBox(QStringLiteral("Current record is out of range. Starting with first record"));
      cursor->first();
    }
  }
  return true;
}

bool RecordChoice::refuseWhenEmpty() {
  if (!active_ || !empty_) return false;
  ui_.infoBox(kNoRecordsToPrint);
  return true;
}

void RecordChoice::restore() {
  if (!active_) return;
  active_ = false;
  engine_.query(view_);
  engine_.setOrder(order_);
  if (recno_ > 0) engine_.go(recno_);
}

}  // namespace printing
