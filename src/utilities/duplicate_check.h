// Finding records that may describe the same person or place twice:
// DuplicateCheck (the pass over the file and the temporary index of the
// candidates it leaves behind), soundexCode (the phonetic key of the sounds-
// alike check). TDupCheck is its window.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/apollo.h"
#include "platform/ui.h"

namespace xbase {
class CodePage;
class Table;
}  // namespace xbase

namespace utilities {

enum class DupKind { kLastFirst, kLastInitial, kStreet, kSoundsAlike };

// The temporary index of the candidates, in the program folder.
inline constexpr const char* kDupIndexFile = "_chkdup.idx";

// The four-character Soundex code (a letter and three digits) of a name
// given in the file's code page, or empty when it holds no letter A to Z.
// Letters outside A to Z (accented ones included) are passed over, so
// "Müller" codes as "Mller" does. Soundex and not Double Metaphone: a name
// gets exactly one code, so candidates are neighbours in one sorted pass as
// in the other checks, and the classic code is what people who keep lists
// already know from other tools; it is coarser, which a check that only
// proposes candidates to a person can afford.
std::string soundexCode(std::string_view name, const xbase::CodePage& codePage);

class DuplicateCheck {
 public:
  // Told the percent done and the count so far after each record; returns
  // false to stop after that record. Called for every record: the caller
  // decides how often to repaint and let events run.
  using Progress = std::function<bool(int percent, int found)>;

  struct Outcome {
    int found = 0;           // possible duplicates: equal neighbours
    int candidates = 0;      // records listed (keys in the temporary index)
    bool cancelled = false;  // stopped before the end; what was found stays
    bool failed = false;     // the engine refused; the user was told
  };

  // engine: the address file's engine calls over the cursor the candidates
  // are shown in, its view already leaving out deleted records.
  // indexPath: where the temporary index goes.
  DuplicateCheck(data::Apollo& engine, platform::Ui& ui, const QString& indexPath)
      : engine_(engine), ui_(ui), indexPath_(indexPath) {}
  // Removes the temporary index if it is still there.
  ~DuplicateCheck();
  DuplicateCheck(const DuplicateCheck&) = delete;
  DuplicateCheck& operator=(const DuplicateCheck&) = delete;

  // Walks the file once and puts every record of an equal pair into the
  // temporary index, which then is the cursor's order, on its first record.
  // streetChars: how much of the street is compared (1 to 30).
  Outcome run(DupKind kind, int streetChars, const Progress& progress = nullptr);

  // The record numbers of the candidates in the order the grid lists them.
  std::vector<uint32_t> candidates() const;
  // The record numbers of each equal pair of the last run, two by two, in
  // the order they were found.
  const std::vector<uint32_t>& pairs() const { return pairs_; }

  // Sets the deletion mark and ISDEL of the cursor's current record and
  // saves it; the user is told when the engine refuses, and the record is
  // left as it was.
  bool deleteCurrent();

  // Closes the temporary index and deletes its file (also when it was left
  // behind by an earlier run). The cursor keeps its other orders.
  void removeIndex();
  int indexOrder() const { return order_; }
  const QString& indexPath() const { return indexPath_; }

 private:
  bool fail(Outcome* out, const xbase::Status& s);
  // Moves the walk to the next record; false when it ends there, cancelled
  // (keepGoing false: cancelled only when records were left) or refused.
  bool step(xbase::Table* t, bool keepGoing, Outcome* out);
  void walkSorted(DupKind kind, int streetChars, const Progress& progress, Outcome* out,
                  std::vector<uint32_t>* pairs);
  void walkSounds(const Progress& progress, Outcome* out, std::vector<uint32_t>* pairs);

  data::Apollo& engine_;
  platform::Ui& ui_;
  QString indexPath_;
  int order_ = 0;
  std::vector<uint32_t> pairs_;
};

}  // namespace utilities
