// RecordChoice: which records a print run walks ("All records", "Records
// matching filter", "Only current record", optionally starting from the
// current record), set as the address file's view for the run, and the
// view, order and current record the main window had, put back afterwards.
// Labels, envelopes, letters and reports all choose their records this way.
#pragma once

#include <QString>
#include <cstdint>

namespace data {
class Apollo;
}
namespace platform {
class Ui;
}

namespace printing {

enum class RecordScope { AllRecords, MatchingFilter, CurrentRecord };

// What a run says when its choice holds no record: it then prints nothing
// at all, not even a blank page.
inline const QString kNoRecordsToPrint = QStringLiteral("No records to print");

class RecordChoice {
 public:
  // engine: the address file's, lent for the run.
  RecordChoice(data::Apollo& engine, platform::Ui& ui);
  // Puts back what begin() remembered, so a run that stops early (a
  // missing layout, a refused question, a presort that did not finish)
  // leaves the address file as the user had it.
  ~RecordChoice();
  RecordChoice(const RecordChoice&) = delete;
  RecordChoice& operator=(const RecordChoice&) = delete;

  // Remembers the current record, view and order, sets the view of the
  // scope and goes to where the walk starts: the first record, or with
  // fromCurrent the remembered record when the view holds it (else the
  // user is told and the walk starts at the first record). False when the
  // engine refused the view; nothing is changed then.
  bool begin(RecordScope scope, bool fromCurrent);
  // Whether the view begin() set holds no record at all.
  bool empty() const { return empty_; }
  // When the view is empty, tells the user "No records to print" and gives
  // true: the run stops before it starts a page.
  bool refuseWhenEmpty();
  // The view expression of a scope; empty for the filter, whose view stays.
  static QString viewFor(RecordScope scope, uint32_t currentRecord);

  uint32_t rememberedRecord() const { return recno_; }
  bool active() const { return active_; }
  // The remembered view, order and record again; does nothing the second
  // time.
  void restore();

 private:
  data::Apollo& engine_;
  platform::Ui& ui_;
  bool active_ = false;
  bool empty_ = false;
  uint32_t recno_ = 0;
  QString view_;
  int order_ = 0;
};

}  // namespace printing
