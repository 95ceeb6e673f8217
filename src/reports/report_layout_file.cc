// ReportDesign: see report_layout_file.h.
#include "reports/report_layout_file.h"

#include <algorithm>

#include "layout/layout_stream.h"

namespace reports {

// Example: pageWidth 850, margins 50 and 50, ppi 100 give 850 − 100 − 25 = 725; narrow pages can
// give a negative value.
int bandWidth(const ReportVars& vars, int ppi) {
  return vars.pageWidth - vars.leftMargin - vars.rightMargin - ppi / 4;
}

ReportDesign::ReportDesign() {
  for (auto& b : bands_) b = std::make_unique<layout::Design>(layout::DesignKind::Report);
}

void ReportDesign::connect(data::RecordCursor* cursor, data::Apollo* engine) {
  for (auto& b : bands_) {
    b->DataSet = cursor;
    b->EngineTable = engine;
  }
}

void ReportDesign::clear() {
  for (auto& b : bands_) b->clear();
}

void ReportDesign::sizeBands(int ppi) {
  // A negative width is clamped to 0, and each unused band gets height 0 whatever its stored
  // height is.
  const int w = std::max(0, bandWidth(vars, ppi));
  header().setSize(QSize(w, vars.useHeader ? vars.headerHeight : 0));
  detail().setSize(QSize(w, vars.useDetail ? vars.detailHeight : 0));
  footer().setSize(QSize(w, vars.useFooter ? vars.footerHeight : 0));
}

bool ReportDesign::load(const QString& path, int ppi, QString* error, const QString& designName) {
  clear();
  std::array<layout::ObjectList, 3> read;
  // The settings are read into a copy and kept only on success, but the bands adopt whatever
  // objects were read even when a fault occurs.
  ReportVars vars = this->vars;
  const QString fault = layout::TGLabelObjectFiler::ReadReport(
      path, header().readOptions(), &read,
      [&vars, ppi](layout::LayoutReader& r) { return vars.read(r, ppi); });
  for (int i = 0; i < 3; ++i) bands_[i]->adopt(std::move(read[i]));
  if (!fault.isEmpty()) {
    if (error) *error = layout::TGLabelObjectFiler::unreadableFile(path, designName, fault);
    return false;
  }
  this->vars = vars;
  return true;
}

bool ReportDesign::save(const QString& path, int ppi, QString* error) {
  layout::TGLabelObjectFiler::Bands bands;
  for (int i = 0; i < 3; ++i) {
    // Each object's data is cleared before writing, and every band is refreshed afterwards whether
    // or not the write succeeded.
    for (const auto& o : bands_[i]->objects()) o->clearDataForSave();
    bands[i] = bands_[i]->objectPointers();
  }
  const ReportVars& vars = this->vars;
  const QString fault = layout::TGLabelObjectFiler::WriteReport(
      bands, [&vars, ppi](layout::LayoutWriter& w) { vars.write(w, ppi); }, path);
  for (auto& b : bands_) b->refreshData();
  // *error is always assigned and is left empty on success.
  if (error) *error = fault;
  return fault.isEmpty();
}

}  // namespace reports
