// Fuzz target: label stock values as a LABEL.DBF row holds them, from any
// machine, and the label walk over the sheet they describe. The input's
// first lines are the row's column values in table order, put into the
// row's bytes as they stand (cut or padded to the column's width, the way a
// file written elsewhere may hold anything); the next line holds the run's
// choices (labels per record, first cell, presort, cleared cells); the rest
// is the presort file. The definition read from the row gives the geometry
// the walk prints six records by. Outside presort every record gets its
// labels whenever a cell of the sheet is selected, and none otherwise.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdint>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/system_tables.h"
#include "fuzz_gui.h"
#include "fuzz_widgets.h"
#include "labels/label_definition.h"
#include "labels/label_run.h"
#include "layout/design.h"
#include "layout/text_objects.h"
#include "platform/logging_canvas.h"
#include "platform/scripted_ui.h"
#include "xbase/table.h"

namespace {

constexpr int kRecords = 6;

struct World {
  QString folder;
  QString tagId = QStringLiteral("TAG1");
  platform::ScriptedUi ui;
  data::RecordCursor addresses;
  data::Apollo engine{&addresses};
  std::unique_ptr<layout::Design> design;
  // LABEL.DBF with one row, and where each column's bytes lie in the file.
  QByteArray labelTable;
  std::vector<std::pair<int, int>> columns;  // offset in the file, width
};

World& world() {
  static World* w = nullptr;
  if (w) return *w;
  fuzz::startWidgetsOnce("fuzz_labels");
  w = new World;
  w->folder = QDir::tempPath() + QStringLiteral("/fuzz_labels_%1/").arg(getpid());
  QDir().mkpath(w->folder + "sysdata");

  data::configureAddressCursor(w->addresses, &w->tagId);
  data::AddressFiles files(w->ui);
  const QString path = w->folder + "ADD0001.DBF";
  bool valid = false;
  if (!files.createAddressFile(path, w->addresses, w->engine, {}) ||
      !files.openQpwFile(path, w->addresses, w->engine, &valid))
    abort();
  const char* zips[kRecords] = {"10003", "10001", "99999", "10005", "10001", "10002"};
  for (int i = 0; i < kRecords; ++i) {
    if (!w->addresses.append() || !w->addresses.setText("LNAME", QStringLiteral("R%1").arg(i)) ||
        !w->addresses.setText("ZIP", QString::fromLatin1(zips[i])) || !w->addresses.post())
      abort();
  }
  w->design = std::make_unique<layout::Design>();
  w->design->DataSet = &w->addresses;
  w->design->EngineTable = &w->engine;
  w->design->Printing = true;
  auto field = std::make_unique<layout::TGPDLabel>();
  field->setDataFieldName("LNAME");
  field->setDataFieldDescript("Last Name");
  w->design->placeObject(std::move(field), {0, 0, 150, 20});

  // The stock table as the program makes it, with the row the label
  // editor's New starts with.
  data::RecordCursor labels;
  data::Apollo labelEngine{&labels};
  data::SystemTables tables(w->folder + "sysdata/", w->ui);
  if (!tables.openLabelTable(labels, labelEngine) || !labels.append() ||
      !labels::writeLabelDefinition(labels, labels::newLabelDefinition()) || !labels.post())
    abort();
  labels.close();
  const QString labelPath = tables.path(data::SystemTable::kLabel);
  QFile f(labelPath);
  if (!f.open(QIODevice::ReadOnly)) abort();
  w->labelTable = f.readAll();
  std::unique_ptr<xbase::Table> t;
  if (!xbase::Table::open(labelPath.toStdString(), {}, &t)) abort();
  const int header = uint8_t(w->labelTable[8]) | uint8_t(w->labelTable[9]) << 8;
  for (const xbase::FieldDef& d : t->fields())
    w->columns.push_back({header + int(d.offset), int(d.length)});
  return *w;
}

[[noreturn]] void brokenRule(const QByteArray& input) {
  fuzz::brokenRule("labels-rule-broken.bin", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QList<QByteArray> lines = input.split('\n');
  QByteArray table = w.labelTable;
  for (size_t i = 0; i < w.columns.size() && !lines.isEmpty(); ++i) {
    const QByteArray value = lines.takeFirst().leftJustified(w.columns[i].second, ' ', true);
    table.replace(w.columns[i].first, w.columns[i].second, value);
  }
  const QString tablePath = w.folder + QStringLiteral("STOCK.DBF");
  {
    QFile f(tablePath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) abort();
    f.write(table);
  }
  data::RecordCursor row;
  if (!row.openPath(tablePath, false)) return 0;
  row.first();
  labels::LabelRunSettings settings;
  settings.geometry = labels::readLabelDefinition(row);
  row.close();

  // The run's choices, within what the label windows let the user pick.
  const QList<QByteArray> choices =
      lines.isEmpty() ? QList<QByteArray>() : lines.takeFirst().split(' ');
  settings.copies = std::clamp(choices.value(0).toInt(), 1, 99);
  settings.firstCell = std::clamp(choices.value(1).toInt(), 0, labels::kCellSelectionSize - 1);
  settings.presort = choices.value(2) == "1";
  for (qsizetype i = 3; i < choices.size(); ++i) {
    const int cell = choices[i].toInt();
    if (cell >= 0 && cell < labels::kCellSelectionSize) settings.cells[size_t(cell)] = false;
  }
  if (settings.presort) {
    settings.copies = 1;
    settings.presortFile = w.folder + QStringLiteral("PRESORT.PSL");
    QFile psl(settings.presortFile);
    if (!psl.open(QIODevice::WriteOnly | QIODevice::Truncate)) abort();
    psl.write(lines.join('\n'));
    psl.close();
    if (!w.engine.setOrder(QStringLiteral("ZIP"))) abort();
    w.engine.setExact(false);
  } else {
    w.engine.setOrder(0);
  }
  w.addresses.first();

  // Geometry the walk and the label screens compute from.
  const labels::LabelDefinition& g = settings.geometry;
  const int cells = labels::cellCount(g);
  for (int i : {0, 1, cells / 2, cells - 1})
    if (i >= 0 && i < cells) labels::cellRect(g, i);
  labels::findPaperCode(g.paperSize);
  labels::isLandscapePaper(g.paperSize);
  labels::paperRequest(g.paperSize);

  labels::LabelRun run(*w.design, w.engine, settings);
  platform::LoggingCanvas canvas;
  canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintLabels(c); };
  canvas.runPrintJob();
  const bool anySelected = cells > 0 && labels::anyCellSelected(settings.cells, g);
  if (!settings.presort) {
    if (run.labelsPrinted() != (anySelected ? kRecords * settings.copies : 0)) brokenRule(input);
  } else if (!anySelected && run.labelsPrinted() + run.separatorsPrinted() != 0) {
    brokenRule(input);
  }
  return 0;
}
