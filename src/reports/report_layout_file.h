// ReportDesign: a designed report as a document: its header, detail and
// footer bands (layout::Design each, in the band's pixels) and its
// ReportVars; the report layout file (the three bands' object lists, then
// the settings list) read and written through the layout stream.
#pragma once

#include <QString>
#include <array>
#include <memory>

#include "layout/design.h"
#include "reports/report_vars.h"

namespace reports {

// The bands a report file holds objects for, in the file's order.
enum class BandKind { Header, Detail, Footer };

class ReportDesign {
 public:
  ReportDesign();
  ReportDesign(const ReportDesign&) = delete;
  ReportDesign& operator=(const ReportDesign&) = delete;

  layout::Design& band(BandKind kind) { return *bands_[int(kind)]; }
  const layout::Design& band(BandKind kind) const { return *bands_[int(kind)]; }
  layout::Design& header() { return band(BandKind::Header); }
  layout::Design& detail() { return band(BandKind::Detail); }
  layout::Design& footer() { return band(BandKind::Footer); }

  ReportVars vars;

  // The address file the data objects show (the detail band's).
  void connect(data::RecordCursor* cursor, data::Apollo* engine);
  // Removes every band's objects.
  void clear();
  // Each band's size: the width between the margins less a quarter inch,
  // and the band's height (0 for a band not used).
  void sizeBands(int ppi);

  // Reads a report layout file at ppi: the bands' objects onto the (cleared)
  // bands, then the settings into vars. A missing file leaves the bands
  // empty and vars as they were. False with *error (naming the design) when
  // the file cannot be read; the objects read before the fault stay.
  bool load(const QString& path, int ppi, QString* error, const QString& designName = QString());
  // Writes the file whole or not at all; false with *error.
  bool save(const QString& path, int ppi, QString* error);

 private:
  std::array<std::unique_ptr<layout::Design>, 3> bands_;
};

// The band width of a report's page: between the margins, less a quarter
// inch (an eighth on each side).
int bandWidth(const ReportVars& vars, int ppi);

}  // namespace reports
