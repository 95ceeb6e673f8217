// Deleting records of the address file in bulk: DeleteRecords (all of them,
// those matching the filter, or those that do not). TDeleteRecords is its
// window.
#pragma once

#include <QString>
#include <functional>

#include "data/apollo.h"
#include "platform/ui.h"

namespace utilities {

enum class DeleteRange { kAll, kFilter, kNotFilter };

class DeleteRecords {
 public:
  // Told the percent done after each record; the run cannot be stopped.
  using Progress = std::function<void(int percent)>;

  struct Outcome {
    int deleted = 0;
    bool failed = false;  // the engine refused a write; the user was told
  };

  // engine: the address file's engine calls, over the cursor to delete in.
  DeleteRecords(data::Apollo& engine, platform::Ui& ui) : engine_(engine), ui_(ui) {}

  // filter: the main window's filter expression, empty when none; without
  // one both filter ranges delete within the present view. All records
  // empties the file at once; the other ranges flag each record deleted.
  // Records already deleted are neither counted nor written again. The view
  // is as it was afterwards; a record the engine refuses to write is left
  // as it was and ends the run.
  Outcome run(DeleteRange range, const QString& filter, const Progress& progress = nullptr);

 private:
  Outcome fail(Outcome out, const xbase::Status& s);

  data::Apollo& engine_;
  platform::Ui& ui_;
};

}  // namespace utilities
