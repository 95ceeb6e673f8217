// LabelRun: see label_run.h.
#include "labels/label_run.h"

#include "data/apollo.h"
#include "labels/presort.h"
#include "layout/design.h"
#include "platform/print_canvas.h"
#include "xbase/codepage.h"
#include "xbase/table.h"

namespace labels {

CellSelection allCells() {
  return CellSelection(kCellSelectionSize, true);
}

bool anyCellSelected(const CellSelection& cells, const LabelDefinition& def) {
  const int n = std::min<int>(cellCount(def), static_cast<int>(cells.size()));
  for (int i = 0; i < n; ++i) {
    if (cells[i]) return true;
  }
  return false;
}

LabelRun::LabelRun(layout::Design& design, data::Apollo& engine, LabelRunSettings settings)
    : design_(design), engine_(engine), settings_(std::move(settings)) {
  if (settings_.copies < 1 || settings_.presort) settings_.copies = 1;
  if (static_cast<int>(settings_.cells.size()) < kCellSelectionSize)
    settings_.cells.resize(kCellSelectionSize, false);
}

void LabelRun::setDrawingTools(platform::PrintCanvas& canvas) {
  canvas.setFillBrush(Qt::white, platform::BrushStyle::Clear);
  canvas.setLinePen(Qt::black, platform::PenStyle::Solid, platform::PenMode::Copy, -1);
  canvas.setTextFont(QStringLiteral("Arial"), 8);
}

void LabelRun::goPastEnd() {
  // Record 0 is no record: the engine stands past the last one.
  engine_.go(0);
}

QString LabelRun::upperKey(const QString& text) const {
  const xbase::Table* table = engine_.cursor()->table();
  std::string bytes;
  if (!table || !table->codePage().encode(text.toStdString(), &bytes)) return text.toUpper();
  const xbase::CodePage& codePage = table->codePage();
  for (char& b : bytes) b = char(codePage.upper(uint8_t(b)));
  return QString::fromStdString(codePage.decode(bytes));
}

QString LabelRun::zipKey() const {
  return upperKey(engine_.cursor()->text(QStringLiteral("ZIP")).left(5));
}

void LabelRun::GetNextSortedZip() {
  while (!lines_.isEmpty()) {
    line_ = lines_.takeFirst();
    if (isPresortHeader(line_)) {
      // A section header: printed as a separator label, and the walk must
      // not end on it, so it stands on some record.
      engine_.cursor()->first();
      separator_ = true;
      return;
    }
    // The ZIP order holds its keys upper-cased: the line is sought and
    // compared so, whatever case it was written in.
    key_ = upperKey(line_);
    if (!key_.isEmpty() && engine_.seek(key_) && zipKey() == key_) return;
  }
  goPastEnd();
}

void LabelRun::PrintLabels(platform::PrintCanvas& canvas) {
  const LabelDefinition& g = settings_.geometry;
  labelsPrinted_ = 0;
  separatorsPrinted_ = 0;
  separator_ = false;
  // Without a selected cell no label could ever be placed.
  if (g.across < 1 || g.down < 1 || !anyCellSelected(settings_.cells, g)) return;
  data::RecordCursor& cursor = *engine_.cursor();
  if (settings_.presort) {
    lines_ = readPresortFile(settings_.presortFile);
    GetNextSortedZip();
  }
  setDrawingTools(canvas);

  int c = -1;
  int r = 0;
  int copy = 0;
  bool firstSheet = true;
  while (!cursor.eof() && !canvas.stopped() && !(stopRequested && stopRequested())) {
    if (++c >= g.across) {
      c = 0;
      ++r;
    }
    if (r >= g.down) {
      c = 0;
      r = 0;
      canvas.newPage();
      firstSheet = false;
    }
    // A sheet larger than the selection (a table edited by hand) leaves its
    // cells beyond it empty.
    const size_t index = size_t(r * g.across + c);
    if (index >= settings_.cells.size() || !settings_.cells[index]) continue;
    if (firstSheet && int(index) < settings_.firstCell) continue;
    const QPointF at = cellOrigin(g, c, r);
    if (separator_) {
      setDrawingTools(canvas);
      const QRect rect =
          canvas.toDeviceRect(at.x(), at.y(), at.x() + g.horizPitch, at.y() + g.vertPitch);
      canvas.drawTextInRect(rect, at.x() + 0.15, at.y() + g.vertPitch / 3.0, line_);
      ++separatorsPrinted_;
    } else {
      design_.refreshData();
      design_.printObjects(canvas, at.x(), at.y());
      if (!design_.printFailure().isEmpty()) {
        // An object could not print its piece (its serial numbers ran
        // out): nothing of the job may go out, as on Cancel.
        canvas.abortJob();
        break;
      }
      design_.advanceCounters();
      ++labelsPrinted_;
      if (++copy < settings_.copies) {
        if (letEventsRun) letEventsRun();
        continue;
      }
    }
    copy = 0;
    cursor.next();
    if (settings_.presort) {
      if (separator_) {
        separator_ = false;
        GetNextSortedZip();
      } else if (cursor.eof() || zipKey() != key_) {
        GetNextSortedZip();
      }
    }
    if (letEventsRun) letEventsRun();
  }
}

}  // namespace labels
