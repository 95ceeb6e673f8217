/*
 * Implements the browse window and the column-order file helpers it goes with. The form wraps the
 * main window's cursor in a RecordTableModel shown by a read-only QTableView. It chains its own
 * handler into the cursor's dataChanged callback, so cursor moves reach the grid, and grid row
 * changes move the cursor back. The syncing_ flag marks moves the form makes itself, so neither
 * direction echoes into the other. A column drag is undone on the header and redone on the model,
 * so the field order alone decides the column order; readFieldsList and writeFieldsList load and
 * save that order through applyFieldOrder and the cursor's fields.
 */
#include "mainwindow/address_browse.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <algorithm>

#include "data/placement.h"
#include "data/program_folder.h"
#include "recordviews/record_table_model.h"

namespace mainwindow {

namespace {

// FIELDS.LST names a few dozen fields; anything much longer is not ours.
constexpr qint64 kFieldsListMaxBytes = 64 * 1024;
// Caps the names passed to applyFieldOrder, so a file of many short lines still costs at most this
// many field moves.
constexpr int kFieldsListMaxLines = 1000;

// The window's size at 96 pixels per inch; browseFormSize scales it for denser screens.
const QSize kDesignedSize(760, 440);

}  // namespace

// --- The column order file

QString fieldsListPath(const QString& programFolder) {
  // The path is looked up without regard to letter case, so a list saved as sysdata/fields.lst is
  // found as well.
  return data::findFileNoCase(programFolder, "sysdata/FIELDS.LST");
}

void applyFieldOrder(const QStringList& names, data::RecordCursor& cursor) {
  const int count = int(cursor.fields().size());
  for (int i = 0; i < names.size(); ++i) {
    const int at = cursor.fieldIndex(names[i].trimmed());
    // An unknown name, a blank line included, still uses up its position i: the next known name
    // goes to i + 1, not to i.
    if (at < 0) continue;
    // The target is clamped to the last field. Example: with 5 fields and 7 names, the names at i
    // = 5 and i = 6 are both moved to index 4, the end.
    cursor.moveField(at, std::min(i, count - 1));
  }
}

void readFieldsList(const QString& path, data::RecordCursor& cursor) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  // At most kFieldsListMaxBytes are read; a longer file is cut there, possibly in the middle of a
  // name.
  const QByteArray bytes = file.read(kFieldsListMaxBytes);
  QStringList names;
  // Splitting on '\n' leaves the '\r' of the CRLF lines that writeFieldsList writes; trimmed()
  // removes it, and also the surrounding spaces.
  for (const QByteArray& line : bytes.split('\n')) {
    if (names.size() >= kFieldsListMaxLines) break;
    // Field names are plain ASCII; Latin-1 reads any other byte harmlessly.
    names.append(QString::fromLatin1(line).trimmed());
  }
  applyFieldOrder(names, cursor);
}

bool writeFieldsList(const QString& path, const data::RecordCursor& cursor) {
  // The folder is created first, since QSaveFile cannot create its file in a folder that does not
  // exist.
  QDir().mkpath(QFileInfo(path).absolutePath());
  // QSaveFile writes to a temporary file and replaces the list only on commit, so a failed write
  // leaves the old list whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray out;
  for (const data::PersistentField& f : cursor.fields()) out += f.name.toLatin1() + "\r\n";
  file.write(out);
  // False when the open, the write or the final replace fails.
  return file.commit();
}

QSize browseFormSize(const QSize& designed, int ppi) {
  // At 96 ppi or lower the designed size is used as it is; the window is never shrunk below it.
  if (ppi <= 96) return designed;
  // Example: 760 x 440 at 144 ppi gives 760 * 1.5 * 0.95 = 1083 and 440 * 1.5 * 0.95 = 627, with
  // fractions cut off.
  auto scale = [ppi](int v) { return int(double(v) * ppi / 96.0 * 0.95); };
  return QSize(scale(designed.width()), scale(designed.height()));
}

// --- The window

TAddressBrowseForm::TAddressBrowseForm(data::RecordCursor& cursor, const data::Settings& settings,
                                       platform::Help& help, QWidget* mainWindow)
    : QDialog(mainWindow),
      cursor_(cursor),
      settings_(settings),
      help_(help),
      mainWindow_(mainWindow) {
  setObjectName("TAddressBrowseForm");
  setWindowTitle("Address Browse");
  setWhatsThis(
      "The address file as a table, one record per row, in the main window's order "
      "and filter.");
  QFont font("Arial");
  font.setPointSizeF(QApplication::font().pointSizeF());
  // Set on the dialog, so the grid and the buttons inherit Arial at the application's point size.
  setFont(font);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setSizeGripEnabled(true);

  model_ = new RecordTableModel(cursor_, this);
  grid_ = new QTableView(this);
  grid_->setObjectName("BrowseGrid");
  grid_->setModel(model_);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setWordWrap(false);
  grid_->setCornerButtonEnabled(false);
  grid_->verticalHeader()->hide();
  // Every row the same height: the header then needs no per-row state, which
  // matters for files of a million records.
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The row height is the font height plus 4 pixels of padding.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
  // Movable sections let the user drag columns; the sectionMoved handler below turns each drag
  // into a field move.
  grid_->horizontalHeader()->setSectionsMovable(true);
  grid_->horizontalHeader()->setHighlightSections(false);
  grid_->setWhatsThis(
      "One row per record. Click a row to make it the current record; double-click it to tag "
      "or untag it. Drag a column heading to another place to rearrange the columns; the "
      "order is kept for the next time.");
  sizeColumns();

  auto* mouseHelp = new QToolButton(this);
  mouseHelp->setObjectName("MouseHelpButton");
  mouseHelp->setText("?");
  mouseHelp->setToolTip("What's this?");
  mouseHelp->setWhatsThis("Click here, then on any control, to read what it does.");
  connect(mouseHelp, &QToolButton::clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });

  QPushButton* first = addButton("FirstButton", "|<", "First record", "Goes to the first record.");
  QPushButton* prior =
      addButton("PriorButton", "<", "Previous record", "Goes to the previous record.");
  QPushButton* next = addButton("NextButton", ">", "Next record", "Goes to the next record.");
  QPushButton* last = addButton("LastButton", ">|", "Last record", "Goes to the last record.");
  QPushButton* tag = addButton("TagButton", "&Tag", "Tag or untag the current record",
                               "Tags the current record, or untags it when it is tagged.");
  QPushButton* ok = addButton("OkButton", "Ok", QString(), "Closes the table view.");
  // Ok is the only default button; addButton turns autoDefault off on the others, so Enter means
  // Ok even when a navigation button has focus.
  ok->setDefault(true);
  QPushButton* helpButton =
      addButton("HelpButton", "&Help", QString(), "Opens the help page about this window.");

  connect(first, &QPushButton::clicked, this, &TAddressBrowseForm::firstClick);
  connect(prior, &QPushButton::clicked, this, &TAddressBrowseForm::priorClick);
  connect(next, &QPushButton::clicked, this, &TAddressBrowseForm::nextClick);
  connect(last, &QPushButton::clicked, this, &TAddressBrowseForm::lastClick);
  connect(tag, &QPushButton::clicked, this, &TAddressBrowseForm::tagClick);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(helpButton, &QPushButton::clicked, this,
          [this] { help_.showContext(kBrowseHelpContext); });
  // F1 opens the same help page as the Help button, from anywhere in the window.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { help_.showContext(kBrowseHelpContext); });

  // Current-row changes, by click or keys, move the cursor; gridRowChanged ignores those that
  // followCursor causes.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { gridRowChanged(current.row()); });
  // The clicked row becomes the cursor's record before the tag toggles, so the tag lands on that
  // record; when it already is the cursor's record, gridRowChanged does nothing.
  connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    gridRowChanged(index.row());
    tagClick();
  });
  connect(grid_->horizontalHeader(), &QHeaderView::sectionMoved, this,
          [this](int, int fromVisual, int toVisual) {
            // Rearranged once the header has finished its own move.
            QMetaObject::invokeMethod(
                this, [this, fromVisual, toVisual] { columnDragged(fromVisual, toVisual); },
                Qt::QueuedConnection);
          });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(mouseHelp);
  for (QPushButton* b : {first, prior, next, last}) buttons->addWidget(b);
  buttons->addSpacing(12);
  buttons->addWidget(tag);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(helpButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);

  const QScreen* screen = QApplication::primaryScreen();
  // Without a primary screen, 96 ppi is assumed, which keeps the designed size.
  resize(browseFormSize(kDesignedSize, screen ? int(screen->logicalDotsPerInch()) : 96));

  // The cursor tells its owner about moves and changes; the grid listens in
  // for as long as it is open.
  previousDataChanged_ = cursor_.dataChanged;
  // The form's handler runs after whatever handler the cursor had, so the main window keeps
  // getting its notifications while the grid is open.
  cursor_.dataChanged = [this] {
    if (previousDataChanged_) previousDataChanged_();
    cursorChanged();
  };
  // Selects the cursor's record before the first show; showEvent does it again once the placement
  // is restored.
  followCursor();
  grid_->setFocus();
}

TAddressBrowseForm::~TAddressBrowseForm() {
  // The previous handler is put back, so the cursor stops calling into this form once it is gone.
  cursor_.dataChanged = previousDataChanged_;
}

QPushButton* TAddressBrowseForm::addButton(const QString& name, const QString& text,
                                           const QString& hint, const QString& whatsThis) {
  auto* b = new QPushButton(text, this);
  b->setObjectName(name);
  // With autoDefault off, a focused button does not become the default, which leaves Enter to Ok.
  b->setAutoDefault(false);
  // An empty hint leaves the button without a tooltip.
  if (!hint.isEmpty()) b->setToolTip(hint);
  b->setWhatsThis(whatsThis);
  return b;
}

void TAddressBrowseForm::sizeColumns() {
  const QFontMetrics grid(grid_->font());
  const QFontMetrics header(grid_->horizontalHeader()->font());
  for (int c = 0; c < model_->columnCount(); ++c) {
    const data::PersistentField* f = model_->fieldAt(c);
    // The display width in characters, but never narrower than the heading.
    const int chars = f->displayWidth > 0 ? f->displayWidth : f->width;
    const int width =
        std::max(chars * grid.averageCharWidth(), header.horizontalAdvance(f->label)) + 12;
    grid_->setColumnWidth(c, width);
  }
}

void TAddressBrowseForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The placement is restored only at the first show; later shows keep the window where the user
  // left it.
  if (!firstActivation_) return;
  firstActivation_ = false;
  data::restoreFormPlacement(this, settings_, mainWindow_);
  // Restoring the placement can change the window's size and so the rows in view; the current
  // record is scrolled into view again.
  followCursor();
}

void TAddressBrowseForm::done(int result) {
  // The flag makes the placement save happen once per form, however many times done is called.
  if (!placementSaved_) {
    placementSaved_ = true;
    data::saveFormPlacement(this, settings_);
  }
  QDialog::done(result);
}

void TAddressBrowseForm::doBeep() {
  // A beep function set from outside replaces the system beep.
  if (beep) {
    beep();
  } else {
    QApplication::beep();
  }
}

// --- Keeping grid and cursor together

void TAddressBrowseForm::followCursor() {
  // Negative when the cursor's record has no row in the model; keepCursorInView relies on the same
  // test.
  const int row = model_->currentRow();
  // The selection changes below raise currentRowChanged; with syncing_ set, gridRowChanged does
  // not send the row back to the cursor.
  syncing_ = true;
  if (row < 0) {
    grid_->selectionModel()->clearCurrentIndex();
    grid_->clearSelection();
  } else {
    // Keeps the column the user was in; with no current index column() is -1 and column 0 is used.
    const int column = std::max(grid_->currentIndex().column(), 0);
    const QModelIndex index = model_->index(row, column);
    grid_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(index);
  }
  syncing_ = false;
}

void TAddressBrowseForm::gridRowChanged(int row) {
  // Ignored during followCursor's own selection changes and for row -1, which comes when the
  // selection is cleared.
  if (syncing_ || row < 0) return;
  const uint32_t recno = model_->recnoAt(row);
  // A recno of 0 and the record the cursor already holds cause no move, so the second call made by
  // a double-click does nothing.
  if (recno == 0 || recno == cursor_.recNo()) return;
  // While the cursor moves, cursorChanged returns at once, so the grid's own move does not come
  // back as a reload and reselect.
  syncing_ = true;
  cursor_.goTo(recno);
  syncing_ = false;
}

void TAddressBrowseForm::cursorChanged() {
  if (syncing_) return;
  // The grid row is read before any reload, so that keepCursorInView can put the cursor on the
  // same row number after rows vanished.
  const int row = grid_->currentIndex().row();
  // Only when the model reloads are the columns resized and the cursor moved back into view;
  // otherwise the selection simply follows the cursor.
  if (model_->reloadIfViewChanged()) {
    sizeColumns();
    keepCursorInView(row);
  }
  followCursor();
}

void TAddressBrowseForm::keepCursorInView(int row) {
  const int rows = model_->rowCount();
  // Nothing to do on an empty view, or when the cursor's record still has a row.
  if (rows == 0 || model_->currentRow() >= 0) return;
  syncing_ = true;
  // Goes to the old row number, or to the last row when the view got shorter. Example: row 7 in a
  // view now 5 rows long gives row 4.
  cursor_.goTo(model_->recnoAt(std::clamp(row, 0, rows - 1)));
  syncing_ = false;
}

void TAddressBrowseForm::columnDragged(int fromVisual, int toVisual) {
  QHeaderView* header = grid_->horizontalHeader();
  // The header only moved its picture of the column; put that back and move
  // the field itself, so the cursor's order and the columns stay one.
  header->blockSignals(true);
  // Each section whose visual place differs from its logical index is moved back, until visual and
  // logical places agree everywhere.
  for (int logical = 0; logical < header->count(); ++logical)
    if (header->visualIndex(logical) != logical)
      header->moveSection(header->visualIndex(logical), logical);
  header->blockSignals(false);
  // With the header back in order, visual positions equal model columns, so the drag's from and to
  // serve as column indices.
  model_->moveColumn(fromVisual, toVisual);
  // Widths are set by column index, so they are set again after the move.
  sizeColumns();
  followCursor();
}

// --- Buttons

void TAddressBrowseForm::firstClick() {
  cursor_.first();
  followCursor();
}

void TAddressBrowseForm::priorClick() {
  cursor_.prior();
  // Stepping back from the first record gives bof, and the user hears a beep.
  if (cursor_.bof()) doBeep();
  // When prior leaves the cursor at eof, it goes to the first record, so the grid has a record to
  // select.
  if (cursor_.eof()) cursor_.first();
  followCursor();
}

void TAddressBrowseForm::nextClick() {
  cursor_.next();
  // Stepping past the last record beeps and goes back to the last one, so the cursor does not stay
  // at eof.
  if (cursor_.eof()) {
    doBeep();
    cursor_.last();
  }
  followCursor();
}

void TAddressBrowseForm::lastClick() {
  cursor_.last();
  followCursor();
}

void TAddressBrowseForm::tagClick() {
  // Without a current record there is nothing to tag.
  if (!cursor_.hasRecord()) return;
  // The row is taken before the toggle, for keepCursorInView after the reload.
  const int row = model_->currentRow();
  // The tag rule is whatever was set in toggleTag; with none set, only the reload below happens.
  if (toggleTag) toggleTag();
  // The record changed and may have left a view of tagged records.
  model_->reload();
  sizeColumns();
  keepCursorInView(row);
  followCursor();
}

}  // namespace mainwindow
