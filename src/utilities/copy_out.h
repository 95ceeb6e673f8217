// Copying the records of the address file's view out: CopyOut checks the
// chosen target (extension, the open file itself, a file in use, overwriting)
// and writes either a DBF of the address file's structure with the memos, or
// a comma-delimited text file of 20 quoted values a line.
#pragma once

#include <QString>
#include <functional>

#include "data/apollo.h"
#include "platform/ui.h"

namespace utilities {

enum class CopyKind { kDbf, kText };

inline const char* const kNoTarget = "(none)";

class CopyOut {
 public:
  struct Outcome {
    int copied = 0;
    bool cancelled = false;
    bool failed = false;  // the user was told
  };
  // Told the records copied and the percent done after each record; false
  // stops the copy after that record.
  using Step = std::function<bool(int copied, int percent)>;

  // engine: the address file's, its view and order the records to copy.
  CopyOut(data::Apollo& engine, platform::Ui& ui) : engine_(engine), ui_(ui) {}

  // The name a chosen file is copied to, with the kind's extension added
  // when it has none; kNoTarget when refused (the user was told) or nothing
  // was chosen. Nothing is written.
  QString checkTarget(CopyKind kind, const QString& chosen);

  // Copies every record of the view, in its order, from the first. The
  // cursor stands past the last record afterwards.
  Outcome copy(CopyKind kind, const QString& path, const Step& step = nullptr);

 private:
  Outcome copyToDbf(const QString& path, const Step& step);
  Outcome copyToText(const QString& path, const Step& step);
  Outcome fail(Outcome out);
  // False, after telling the user, when another cursor of this process or
  // another holds a DBF target open.
  bool refuseInUse(CopyKind kind, const QString& path);

  data::Apollo& engine_;
  platform::Ui& ui_;
};

// The 20 fields of a text line, in their order.
const QStringList& textCopyFields();

}  // namespace utilities
