/*
 * Shows the source table's records above a two-column pairing grid, where the user edits a copy of
 * the pairing rows. SourceRecordsModel reads the table on demand: each cell moves the table to its
 * record and reads one field. TDBFMatch starts rows_ from pairing.startRows(), changes them only
 * by choosing or clearing, and redraws the whole grid from rows_ after each change. The caller
 * reads rows() after Ok and hands them to DbfPairing::accept; the pairing itself is held const and
 * is never changed here.
 */
#include "utilities/dbf_match_dialog.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/help_buttons.h"
#include "utilities/window_controls.h"

namespace utilities {

// --- SourceRecordsModel

int SourceRecordsModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has children.
  return parent.isValid() ? 0 : int(table_.recordCount());
}

int SourceRecordsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(table_.fields().size());
}

QVariant SourceRecordsModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return QVariant();
  // Going to a record by number reads that one record; nothing else uses
  // the source while the grid shows it.
  if (!table_.go(uint32_t(index.row()) + 1)) return QVariant();
  std::string text;
  const xbase::FieldDef& f = table_.fields()[size_t(index.column())];
  const bool memo = f.type == xbase::FieldType::kMemo;
  if (!(memo ? table_.getMemo(index.column(), &text) : table_.getText(index.column(), &text, true)))
    return QVariant();
  QString value = QString::fromStdString(text);
  // A memo shows only its first line, trimmed: "Call back \nMonday" shows as "Call back".
  if (memo) value = value.section('\n', 0, 0).trimmed();
  return value;
}

QVariant SourceRecordsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  // Row headers number from 1, the same as the record numbers.
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= int(table_.fields().size())) return QVariant();
  return QString::fromStdString(table_.fields()[size_t(section)].name);
}

// --- TDBFMatch

TDBFMatch::TDBFMatch(xbase::Table& source, const DbfPairing& pairing, const QString& fileName,
                     platform::Help* help, QWidget* parent)
    : QDialog(parent), pairing_(pairing), rows_(pairing.startRows()) {
  setObjectName("TDBFMatch");
  setWindowTitle("DBF File Import Match Fields");
  setWhatsThis("Chooses which field of the DBF file goes into which field of the address file.");
  resize(640, 520);

  auto* browserLabel = new QLabel("Import DBF File Browser", this);
  browserLabel->setObjectName("BrowserLabel");
  browserLabel->setWhatsThis("The records of the file to import.");
  records_ = new SourceRecordsModel(source, this);
  browser_ = new QTableView(this);
  browser_->setObjectName("DBFBrowser");
  browser_->setWhatsThis("The records of the file to import, as they are stored.");
  browser_->setModel(records_);
  browser_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  auto* matchLabel = new QLabel("Field Match", this);
  matchLabel->setObjectName("MatchLabel");
  matchLabel->setWhatsThis("Each address field with the field of the DBF file that feeds it.");
  grid_ = new QTableWidget(this);
  grid_->setObjectName("MatchGrid");
  grid_->setWhatsThis(
      "Each address field with the field of the DBF file that feeds it. Double-click a row to "
      "choose its field.");
  grid_->setColumnCount(2);
  grid_->setHorizontalHeaderLabels({"Quillpost Field", "Import from Field (in " + fileName + ")"});
  grid_->verticalHeader()->hide();
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const int width = 600;
  // With width 600 this is 300 - 120 = 180 for the address field column, and 120 + 300 = 420 for
  // the source column.
  grid_->setColumnWidth(0, width / 2 - width / 5);
  grid_->setColumnWidth(1, width / 5 + width / 2);
  fillGrid();
  // The first row is current from the start, so Select Field works without a click first.
  grid_->setCurrentCell(0, 1);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { selectFieldClick(); });

  auto* select = new QPushButton("&Select Field", this);
  select->setObjectName("SelectFieldButton");
  select->setWhatsThis("Chooses the DBF field for the selected address field.");
  auto* clearCurrent = new QPushButton("&Clear Current", this);
  clearCurrent->setObjectName("ClearCurrentButton");
  clearCurrent->setWhatsThis("Leaves the selected address field without a DBF field.");
  auto* clearAll = new QPushButton("Clear &All", this);
  clearAll->setObjectName("ClearAllButton");
  clearAll->setWhatsThis("Leaves every address field without a DBF field.");
  auto* ok = new QPushButton("Ok", this);
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  ok->setWhatsThis("Keeps these pairs for the import.");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  cancel->setWhatsThis("Closes the window; the pairs stay as they were.");
  const platform::HelpButtons helpButtons = platform::makeHelpButtons(
      this, help, kDbfMatchHelpContext, "Opens the help page about matching fields.");

  connect(select, &QPushButton::clicked, this, &TDBFMatch::selectFieldClick);
  connect(clearCurrent, &QPushButton::clicked, this, &TDBFMatch::clearCurrentClick);
  connect(clearAll, &QPushButton::clicked, this, &TDBFMatch::clearAllClick);
  connect(ok, &QPushButton::clicked, this, &TDBFMatch::accept);
  connect(cancel, &QPushButton::clicked, this, &TDBFMatch::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(browserLabel);
  layout->addWidget(browser_, 1);
  layout->addWidget(matchLabel);
  layout->addWidget(grid_, 2);
  layout->addLayout(buttonRow({select, clearCurrent, clearAll}, {}));
  layout->addLayout(buttonRow({helpButtons.mouseHelp}, {ok, cancel, helpButtons.help}));
}

void TDBFMatch::fillGrid() {
  const QList<ImportTarget>& targets = pairing_.targets();
  grid_->setRowCount(int(targets.size()));
  for (int r = 0; r < targets.size(); ++r) {
    // Every item is created anew on each call, so callers set the current cell again afterwards.
    auto* label = new QTableWidgetItem(targets[r].label);
    label->setBackground(QColor(Qt::lightGray));
    grid_->setItem(r, 0, label);
    // value() gives an empty string for a row past the end of rows_, so that row shows empty.
    grid_->setItem(r, 1, new QTableWidgetItem(rows_.value(r)));
  }
}

int TDBFMatch::currentRow() const {
  return grid_->currentRow();
}

void TDBFMatch::selectFieldClick() {
  const int row = currentRow();
  if (row < 0) return;
  QMenu menu(this);
  menu.setObjectName("FieldMenu");
  // The (none) action is recognised by its pointer, not by its text.
  QAction* none = menu.addAction("(none)");
  for (const QString& name : pairing_.candidates(row)) {
    QAction* a = menu.addAction(name);
    a->setCheckable(true);
    // The tick is matched case-insensitively against the row's present field name.
    a->setChecked(name.compare(rows_.value(row), Qt::CaseInsensitive) == 0);
  }
  QAction* chosen = menu.exec(QCursor::pos());
  // A menu dismissed without a choice returns null, and the row stays as it was.
  if (!chosen) return;
  // Choosing a name also removes it from every other row, so a source field feeds at most one
  // address field.
  chooseInRows(&rows_, row, chosen == none ? QString() : chosen->text());
  fillGrid();
  grid_->setCurrentCell(row, 1);
}

void TDBFMatch::clearCurrentClick() {
  const int row = currentRow();
  if (row < 0) return;
  chooseInRows(&rows_, row, QString());
  fillGrid();
  grid_->setCurrentCell(row, 1);
}

void TDBFMatch::clearAllClick() {
  const int row = currentRow();
  // Clears every row even when no row is current.
  for (QString& r : rows_) r.clear();
  fillGrid();
  // With no current row, the cursor goes to the first row.
  grid_->setCurrentCell(qMax(row, 0), 1);
}

}  // namespace utilities
