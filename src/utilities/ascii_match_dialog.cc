/*
 * Shows the first lines of the file split into columns, and a two-column grid that pairs each
 * address field with at most one of those columns. The constructor fills the grid from the pairs
 * it is given, keyed by column. The Select Field button or a double-click opens a menu of the
 * columns, rebuilt on each opening. The choice goes through choose, which keeps each column on a
 * single row. On Ok the caller reads pairs(), which turns the grid back into a list keyed by
 * column.
 */
#include "utilities/ascii_match_dialog.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/help_buttons.h"
#include "utilities/window_controls.h"

namespace utilities {

namespace {

// Cells cannot be edited, so a double-click reaches the cellDoubleClicked handler and opens the
// field menu. With single selection there is one current row for the buttons to act on.
QTableWidget* grid(const char* name, const QString& whatsThis, QWidget* parent) {
  auto* g = new QTableWidget(parent);
  g->setObjectName(name);
  g->setWhatsThis(whatsThis);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->hide();
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  // Selected cell white on blue, others black on white.
  g->setStyleSheet(
      "QTableWidget { background: white; color: black; }"
      "QTableWidget::item:selected { background: blue; color: white; }"
      "QHeaderView::section { background: grey; color: white; }");
  return g;
}

}  // namespace

TAsciiMatch::TAsciiMatch(const QList<QStringList>& rows, const QList<int>& longest,
                         const QStringList& destinations, const QStringList& pairs,
                         const QString& fileName, platform::Help* help, QWidget* parent)
    : QDialog(parent), destinations_(destinations) {
  setObjectName("TAsciiMatch");
  setWindowTitle("ASCII File Import Match Fields");
  setWhatsThis("Pairs the address fields with the columns of the file.");
  // The columns are named "Field 1" to "Field n", one for each entry of longest. These names are
  // the values the match grid shows, the menu offers and pairs() looks up.
  for (int i = 1; i <= longest.size(); ++i) columnNames_ << "Field " + QString::number(i);

  auto* sampleLabel = new QLabel("Sample ASCII Fields", this);
  sampleLabel->setObjectName("SampleLabel");
  sampleLabel->setWhatsThis("The first lines of the file, split into its columns.");
  sample_ = grid("SampleGrid", "The first lines of the file, one column per field.", this);
  sample_->setColumnCount(int(columnNames_.size()));
  sample_->setHorizontalHeaderLabels(columnNames_);
  sample_->setRowCount(int(rows.size()));
  const int w = fontMetrics().horizontalAdvance('W');
  const int least = fontMetrics().horizontalAdvance("Field 12");
  const int most = 2 * logicalDpiX();
  for (int c = 0; c < columnNames_.size(); ++c)
    sample_->setColumnWidth(c, std::clamp(w * longest[c], least, std::max(least, most)));
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < columnNames_.size() && c < rows[r].size(); ++c)
      sample_->setItem(r, c, new QTableWidgetItem(rows[r][c]));

  auto* matchLabel = new QLabel("Field Match", this);
  matchLabel->setObjectName("MatchLabel");
  matchLabel->setWhatsThis("Which column of the file fills each address field.");
  match_ = grid("MatchGrid",
                "One row per address field with the column that fills it. Double-click a "
                "row to choose its column.",
                this);
  match_->setSelectionBehavior(QAbstractItemView::SelectItems);
  match_->setColumnCount(2);
  match_->setHorizontalHeaderLabels({"Quillpost Field", "Import from Field (in " + fileName + ")"});
  match_->setRowCount(int(destinations.size()));
  const int width = 420;
  match_->setMinimumWidth(width);
  // With width 420, the field column is 210 − 84 = 126 pixels wide.
  match_->setColumnWidth(0, width / 2 - width / 5);
  // The file's column takes the rest of the width: the two columns never
  // run past the grid, so the grid never opens scrolled to the right.
  match_->horizontalHeader()->setStretchLastSection(true);
  match_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int r = 0; r < destinations.size(); ++r) {
    auto* label = new QTableWidgetItem(destinations[r]);
    label->setBackground(Qt::lightGray);  // the field column black on silver
    label->setForeground(Qt::black);
    match_->setItem(r, 0, label);
    match_->setItem(r, 1, new QTableWidgetItem());
    // Each column whose given pair names this row's label, ignoring case, puts its "Field n" in
    // the row. If several columns name the same label, the last of them stays.
    for (int c = 0; c < pairs.size(); ++c)
      if (!pairs[c].isEmpty() && pairs[c].compare(destinations[r], Qt::CaseInsensitive) == 0)
        setRowMatch(r, columnNames_.value(c));
  }
  // Starting on the first row gives Select Field and Clear Current a current row before the user
  // clicks anything.
  if (!destinations.isEmpty()) match_->setCurrentCell(0, 1);

  menu_ = new QMenu(this);
  menu_->setObjectName("FieldMenu");
  menu_->setWhatsThis("The columns of the file to choose from.");

  select_ = new QPushButton("&Select Field", this);
  select_->setObjectName("SelectFieldButton");
  select_->setWhatsThis("Chooses the column of the file for the selected address field.");
  auto* clearCurrent = new QPushButton("&Clear Current", this);
  clearCurrent->setObjectName("ClearCurrentButton");
  clearCurrent->setWhatsThis("Leaves the selected address field unpaired.");
  auto* clearAll = new QPushButton("Clear &All", this);
  clearAll->setObjectName("ClearAllButton");
  clearAll->setWhatsThis("Leaves every address field unpaired.");
  auto* ok = new QPushButton("Ok", this);
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  ok->setWhatsThis("Keeps the pairs and returns to the import.");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("CancelButton");
  cancel->setWhatsThis("Returns to the import without changing the pairs.");
  const platform::HelpButtons helpButtons = platform::makeHelpButtons(
      this, help, kAsciiMatchHelpContext, "Opens the help page about pairing the fields.");

  connect(select_, &QPushButton::clicked, this, [this] { openMenu(QCursor::pos()); });
  // The row that was double-clicked is already the current row, and openMenu acts on the current
  // row.
  connect(match_, &QTableWidget::cellDoubleClicked, this, [this] { openMenu(QCursor::pos()); });
  connect(clearCurrent, &QPushButton::clicked, this,
          [this] { setRowMatch(match_->currentRow(), QString()); });
  connect(clearAll, &QPushButton::clicked, this, [this] {
    for (int r = 0; r < match_->rowCount(); ++r) setRowMatch(r, QString());
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* pairButtons = new QHBoxLayout;
  for (QPushButton* b : {select_, clearCurrent, clearAll}) pairButtons->addWidget(b);
  pairButtons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sampleLabel);
  layout->addWidget(sample_);
  layout->addWidget(matchLabel);
  layout->addWidget(match_);
  layout->addLayout(pairButtons);
  layout->addLayout(buttonRow({helpButtons.mouseHelp}, {ok, cancel, helpButtons.help}));
}

void TAsciiMatch::openMenu(const QPoint& at) {
  const int row = match_->currentRow();
  // No current row, no menu.
  if (row < 0) return;
  menu_->clear();
  const QString current = rowMatch(row);
  // The menu is built again each time, so the row's present column carries the check mark.
  // "(none)" is checked when the row is empty. Each action's object name is its text.
  for (const QString& name : QStringList{"(none)"} + columnNames_) {
    QAction* a = menu_->addAction(name);
    a->setObjectName(name);
    a->setCheckable(true);
    a->setChecked(name == current || (name == "(none)" && current.isEmpty()));
    connect(a, &QAction::triggered, this, [this, name] { choose(name); });
  }
  // Not exec(): the window stays answerable while the menu is up.
  menu_->popup(at);
}

void TAsciiMatch::choose(const QString& name) {
  const int row = match_->currentRow();
  if (row < 0) return;
  if (name == "(none)") {
    setRowMatch(row, QString());
    return;
  }
  // A column feeds one address field only.
  for (int r = 0; r < match_->rowCount(); ++r)
    if (rowMatch(r) == name) setRowMatch(r, QString());
  setRowMatch(row, name);
}

void TAsciiMatch::setRowMatch(int row, const QString& name) {
  // Out-of-range rows, such as -1 when nothing is current, do nothing.
  if (row < 0 || row >= match_->rowCount()) return;
  match_->item(row, 1)->setText(name);
}

QString TAsciiMatch::rowMatch(int row) const {
  const QTableWidgetItem* item = match_->item(row, 1);
  return item ? item->text() : QString();
}

QStringList TAsciiMatch::pairs() const {
  QStringList out(columnNames_.size());
  for (int r = 0; r < match_->rowCount(); ++r) {
    // An empty row matches no column name, so indexOf returns -1 and the row is skipped. Example:
    // row "Last" showing "Field 3" sets out[2] = "Last". Columns left unpaired stay empty strings,
    // the same form the constructor takes.
    const int c = int(columnNames_.indexOf(rowMatch(r)));
    if (c >= 0) out[c] = destinations_[r];
  }
  return out;
}

}  // namespace utilities
