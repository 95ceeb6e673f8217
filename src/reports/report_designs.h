// ReportDesigns: the stored designed reports, the rows of REPORT.DBF (in
// the report screen's own cursor) and their report layout files in sysdata:
// reading the current one, storing a designed one (a new row with the next
// free file name, or the current row), Delete and Clone, both asked first.
#pragma once

#include <QString>

#include "printing/design_list.h"

namespace data {
class RecordCursor;
}
namespace platform {
class Ui;
}

namespace reports {

class ReportDesign;

inline constexpr int kReportDescriptionWidth = 60;

// One row of REPORT.DBF.
struct StoredReport {
  QString description;  // DESCRIPT
  QString layout;       // LAYOUT, "Letter Size, Portrait", ...
  QString binary;       // BINARY, the layout file's name in sysdata
};

StoredReport readStoredReport(const data::RecordCursor& reports);
// The row whose description is text (blanks around it ignored); the
// cursor stands on it.
bool findReport(data::RecordCursor& reports, const QString& text, StoredReport* out);

// What a new report starts as.
inline const QString kNewReportDescription = QStringLiteral("<new report>");
inline const QString kNewReportLayout = QStringLiteral("Letter Size, Portrait");

class ReportDesigns {
 public:
  // reports: REPORT.DBF with its view and order; sysdata: the layout files'
  // folder.
  ReportDesigns(data::RecordCursor& reports, const QString& sysdata, platform::Ui& ui);

  bool hasRow() const;
  StoredReport read() const;
  const printing::DesignFiles& files() const { return files_; }

  // LoadReport: a new report's defaults (isNew), or the current row's
  // layout file read into design (a missing file leaves the bands empty and
  // the settings as they were). The row read, or the new report's, in *row.
  // False (after telling the user) when the file cannot be read.
  bool load(ReportDesign& design, bool isNew, StoredReport* row, int ppi);
  // SaveReport: a new row under the next free file name (isNew) or the
  // current row, then its layout file, replaced whole. False after telling
  // the user; a new row is not kept without its file.
  bool save(ReportDesign& design, bool isNew, StoredReport row, int ppi);
  // Each returns true when REPORT.DBF or a layout file changed.
  bool remove();
  bool clone();

 private:
  bool store(const StoredReport& row, bool append);

  data::RecordCursor& reports_;
  printing::DesignFiles files_;
  platform::Ui& ui_;
};

}  // namespace reports
