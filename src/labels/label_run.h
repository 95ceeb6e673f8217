// LabelRun: the label walk. It prints one label per record (or several
// copies) into the selected cells of each sheet, sheet after sheet, on any
// print canvas; in presort order it follows the presort file and prints a
// separator label before each package. TLabelPrinter shows it running;
// tests and the batch printer run it on their own canvas.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "labels/label_definition.h"

namespace data {
class Apollo;
}
namespace layout {
class Design;
}
namespace platform {
class PrintCanvas;
}

namespace labels {

// The cell selection covers every sheet the layout dialog allows (10 across,
// 30 down), so stock with more than 200 labels prints like any other.
inline constexpr int kCellSelectionSize = 300;
using CellSelection = std::vector<bool>;
// Every cell selected.
CellSelection allCells();
// Whether any cell of the sheet is selected.
bool anyCellSelected(const CellSelection& cells, const LabelDefinition& def);

struct LabelRunSettings {
  LabelDefinition geometry;
  CellSelection cells = allCells();
  int copies = 1;        // labels per record; 1 in presort mode
  bool presort = false;  // walk in the order of presortFile
  QString presortFile;   // the program folder's PRESORT.PSL
  int firstCell = 0;     // cells before it stay empty on the first sheet only
};

class LabelRun {
 public:
  // design: the design, connected to the address file; engine: the
  // address file's, standing where the walk starts (in presort mode on the
  // ZIP order with exact comparison off).
  LabelRun(layout::Design& design, data::Apollo& engine, LabelRunSettings settings);

  // The canvas's print handler: walks records and cells onto canvas.
  void PrintLabels(platform::PrintCanvas& canvas);

  // Lets pending window events run after every label (so Cancel and Stop
  // can be pressed); nothing when not set.
  std::function<void()> letEventsRun;
  // Read after every label: true ends the walk before the next cell, the
  // pages made so far kept.
  std::function<bool()> stopRequested;

  // Separator and address labels printed by the last walk.
  int labelsPrinted() const { return labelsPrinted_; }
  int separatorsPrinted() const { return separatorsPrinted_; }

 private:
  void setDrawingTools(platform::PrintCanvas& canvas);
  void GetNextSortedZip();
  void goPastEnd();
  // The current record's ZIP key, and a text, upper-cased as the ZIP
  // order's keys are.
  QString zipKey() const;
  QString upperKey(const QString& text) const;

  layout::Design& design_;
  data::Apollo& engine_;
  LabelRunSettings settings_;
  QStringList lines_;
  QString line_;  // the presort line printed on a separator label
  QString key_;   // the key of the package being printed
  bool separator_ = false;
  int labelsPrinted_ = 0;
  int separatorsPrinted_ = 0;
};

}  // namespace labels
