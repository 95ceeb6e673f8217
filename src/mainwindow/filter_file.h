// Saved filters: the criteria of the filter form kept in a small text file
// (extension .FLT), one criterion per line, so that a selection used often
// can be set again without typing it. The tagged-only flag is not kept: tags
// change from run to run, the criteria do not.
#pragma once

#include <QString>
#include <array>

#include "data/filter_values.h"

namespace platform {
class Ui;
}

namespace mainwindow {

inline constexpr int kFilterFileLines = data::kFilterCriterionCount;

// The criterion each line of a filter file holds, first line first. The
// order differs from the form's: Date and Codes come before User 1 and 2.
extern const std::array<data::FilterCriterionId, kFilterFileLines> kFilterFileOrder;

// The file's bytes: every line in Windows-1252 ending in CR LF. False, with
// *error the message for the user, when a text cannot be kept in the file (a
// character outside the code page, or a line break).
bool encodeFilterFile(const data::FilterValues& values, QByteArray* bytes, QString* error);
// The criteria of a file's bytes; lines past the 18th are ignored and a
// short file leaves the criteria it lacks empty. The tagged-only flag of
// *values is left as it is.
void decodeFilterFile(const QByteArray& bytes, data::FilterValues* values);

// Writes the file through a temporary file renamed over the old one, so that
// a failed write leaves any earlier file whole. False with *error on failure.
bool saveFilterTo(const QString& path, const data::FilterValues& values, QString* error);
// False with *error when the file cannot be read; *values is then untouched.
bool readFilterFrom(const QString& path, data::FilterValues* values, QString* error);

// The Save Filter and Restore Filter dialogs with their name rules and
// messages. One object lives as long as the main window, so that Save starts
// in the program folder the first time and then where the last filter went.
class FilterFileDialogs {
 public:
  FilterFileDialogs(platform::Ui& ui, const QString& programFolder);

  // Asks for the file and writes the criteria. True when a file was written.
  bool save(const data::FilterValues& values);
  // Asks for a filter file and reads its criteria into *values (the
  // tagged-only flag untouched). True when criteria were read.
  bool restore(data::FilterValues* values);

 private:
  platform::Ui& ui_;
  QString programFolder_;
  QString saveFolder_;
};

}  // namespace mainwindow
