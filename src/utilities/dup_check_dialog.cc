/*
 * Runs the duplicate-check window in three stages: choosing the kind of check, the run, then the
 * grid of candidates. checkitButtonClick hands the choice to the DuplicateCheck member, whose run
 * calls progress after each record. progress repaints at most every kRepaintMs and lets events
 * run, so a Cancel click is handled inside the run and stops it at the next record. When pairs
 * were found and the temporary index exists, an editable model over the shared cursor fills the
 * grid. Delete, save, undo and tag all act on the cursor's current record, reached through
 * toCurrentRow.
 */
#include "utilities/dup_check_dialog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/record_tags.h"
#include "platform/help_buttons.h"
#include "recordviews/editable_record_table_model.h"
#include "recordviews/tag_all_records.h"

namespace utilities {

namespace {

constexpr const char* kCaption = "Check and Repair Duplicates";
// Long enough between repaints to cost nothing beside the walk, short
// enough that Cancel answers at once.
constexpr int kRepaintMs = 40;

// Sets the object name and What's This text and returns the same pointer with its own type, so a
// widget is created, named and stored in one expression.
template <typename Button>
Button* named(Button* b, const char* name, const QString& whatsThis) {
  b->setObjectName(name);
  b->setWhatsThis(whatsThis);
  return b;
}

}  // namespace

TDupCheck::TDupCheck(data::Apollo& engine, const QString& tagId, const QString& indexPath,
                     platform::Ui& ui, platform::Help* help, QWidget* parent)
    : QDialog(parent),
      engine_(engine),
      cursor_(*engine.cursor()),
      tagId_(tagId),
      ui_(ui),
      help_(help),
      check_(engine, ui, indexPath) {
  setObjectName("TDupCheck");
  setWindowTitle(kCaption);
  setWhatsThis(
      "Finds records that may be the same person or place twice, and lets you repair "
      "them.");
  // Taken before any column is moved, so the destructor can put the STREET field back here; a
  // negative value makes the destructor skip that.
  streetPlace_ = cursor_.fieldIndex("STREET");

  setupPanel_ = new QWidget(this);
  setupPanel_->setObjectName("SetupPanel");
  setupPanel_->setWhatsThis("What to compare before the check starts.");
  auto* kindBox = named(new QGroupBox("What to check:", setupPanel_), "KindofCheck",
                        "Which values of neighbouring records are compared.");
  lastFirst_ = named(new QRadioButton("&Last + First", kindBox), "rLastFirst",
                     "Records with the same last and first name, whatever their capitals.");
  lastInitial_ = named(new QRadioButton("Last + &First Initial", kindBox), "rLastInitial",
                       "Records with the same last name whose first names start with the "
                       "same letter.");
  street_ = named(new QRadioButton("&Street Address", kindBox), "rStreet",
                  "Records whose street addresses start with the same characters.");
  soundsAlike_ = named(new QRadioButton("S&ounds alike (last + first)", kindBox), "rSoundsAlike",
                       "Records whose last and first names sound alike, such as Jon Smith and "
                       "John Smyth.");
  lastFirst_->setChecked(true);
  auto* kinds = new QButtonGroup(this);
  auto* kindLayout = new QGridLayout(kindBox);
  int i = 0;
  for (QRadioButton* b : {lastFirst_, lastInitial_, street_, soundsAlike_}) {
    kinds->addButton(b);
    // Two buttons per column: i % 2 is the row and i / 2 the column, so Last + First sits at
    // (0,0), Last + First Initial at (1,0), Street Address at (0,1) and Sounds alike at (1,1).
    kindLayout->addWidget(b, i % 2, i / 2);
    ++i;
  }
  streetCharsPanel_ = new QWidget(setupPanel_);
  streetCharsPanel_->setObjectName("StreetCharsPanel");
  streetCharsPanel_->setWhatsThis("How much of the street address is compared.");
  auto* streetLabel =
      new QLabel("Check how many characters of street address (max 30)", streetCharsPanel_);
  streetLabel->setObjectName("StreetCharsLabel");
  streetLabel->setWhatsThis(streetCharsPanel_->whatsThis());
  streetChars_ = named(new QSpinBox(streetCharsPanel_), "StreetChars",
                       "Only the first this many characters of the street address are "
                       "compared, so 12 Oak Street and 12 Oak Str. match at 10.");
  // Same bounds as DuplicateCheck::run, which clamps streetChars to 1..30 in any case.
  streetChars_->setRange(1, 30);
  streetChars_->setValue(30);
  auto* streetLayout = new QHBoxLayout(streetCharsPanel_);
  streetLayout->setContentsMargins(0, 0, 0, 0);
  streetLayout->addWidget(streetLabel);
  streetLayout->addWidget(streetChars_);
  // Shown by kindofCheckClick only while Street Address is the chosen kind.
  streetCharsPanel_->hide();
  checkitButton_ = named(new QPushButton("&Perform Duplicate Check Now", setupPanel_),
                         "CheckitButton", "Runs the check over the whole file.");
  checkitButton_->setDefault(true);
  auto* setupLayout = new QVBoxLayout(setupPanel_);
  setupLayout->setContentsMargins(0, 0, 0, 0);
  setupLayout->addWidget(kindBox);
  setupLayout->addWidget(streetCharsPanel_);
  setupLayout->addWidget(checkitButton_);

  gauge_ = named(new QProgressBar(this), "Gauge1", "How much of the file is checked.");
  gauge_->setRange(0, 100);
  gauge_->hide();
  countLabel_ = named(new QLabel(this), "CountLabel", "How many possible duplicates are found.");

  gridPanel_ = new QWidget(this);
  gridPanel_->setObjectName("GridPanel");
  gridPanel_->setWhatsThis("The possible duplicates, side by side.");
  auto* hint = named(new QLabel("Click on field to begin editing", gridPanel_), "GridHint",
                     "Change a value by clicking it and typing; Save keeps the change.");
  grid_ = named(new QTableView(gridPanel_), "ChkDupsGrid",
                "The possible duplicates. Double-click the Tagged column to tag or untag a "
                "record.");
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  // Rows are the font's height plus 4 pixels, tighter than the default.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
  auto* gridButtons = new QHBoxLayout;
  struct Nav {
    const char* name;
    const char* text;
    const char* what;
    int step;
  };
  // Steps -2 and 2 stand for first and last, -1 and 1 for prior and next; navigate turns them into
  // a row.
  for (const Nav& n : {Nav{"NavFirst", "|<", "Goes to the first possible duplicate.", -2},
                       Nav{"NavPrior", "<", "Goes to the previous possible duplicate.", -1},
                       Nav{"NavNext", ">", "Goes to the next possible duplicate.", 1},
                       Nav{"NavLast", ">|", "Goes to the last possible duplicate.", 2}}) {
    auto* b = named(new QToolButton(gridPanel_), n.name, n.what);
    b->setText(n.text);
    // Copied out because n refers into the initializer list, which is gone once the loop ends; the
    // lambda captures the int by value.
    const int step = n.step;
    connect(b, &QToolButton::clicked, this, [this, step] { navigate(step); });
    gridButtons->addWidget(b);
  }
  gridButtons->addStretch();
  auto* deleteButton = named(new QPushButton("&Delete", gridPanel_), "DeleteButton",
                             "Deletes the selected record after asking.");
  auto* saveButton = named(new QPushButton("S&ave", gridPanel_), "SaveButton",
                           "Saves the changes made in the grid.");
  auto* undoButton =
      named(new QPushButton("&Undo", gridPanel_), "UndoButton", "Drops the changes not yet saved.");
  auto* tagButton = named(new QPushButton("&Tag", gridPanel_), "TagButton",
                          "Tags the selected record, or untags it when it is tagged.");
  auto* tagAllButton = named(new QPushButton("Tag &All", gridPanel_), "TagAllButton",
                             "Tags every possible duplicate after asking.");
  for (QPushButton* b : {deleteButton, saveButton, undoButton, tagButton, tagAllButton}) {
    // Keeps these buttons from becoming the dialog's default when they take focus, so Enter does
    // not press Delete or Tag All by accident.
    b->setAutoDefault(false);
    gridButtons->addWidget(b);
  }
  auto* gridLayout = new QVBoxLayout(gridPanel_);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  gridLayout->addWidget(hint);
  gridLayout->addWidget(grid_);
  gridLayout->addLayout(gridButtons);
  gridPanel_->hide();

  returnButton_ = named(new QPushButton("Ok", this), "ReturnButton", "Closes this window.");
  cancelButton_ = named(new QPushButton("Cancel", this), "CancelButton",
                        "Asks whether to stop the check after the record in hand.");
  // Cancel is shown only during a run, in place of Ok, Help and mouse help, which
  // checkitButtonClick hides.
  cancelButton_->hide();
  const platform::HelpButtons helpButtons = platform::makeHelpButtons(
      this, help, kDupCheckHelpContext, "Opens the help page about checking for duplicates.");
  helpButton_ = helpButtons.help;
  mouseHelpButton_ = helpButtons.mouseHelp;

  connect(kinds, &QButtonGroup::buttonClicked, this, &TDupCheck::kindofCheckClick);
  connect(checkitButton_, &QPushButton::clicked, this, &TDupCheck::checkitButtonClick);
  connect(cancelButton_, &QPushButton::clicked, this, &TDupCheck::cancelButtonClick);
  connect(returnButton_, &QPushButton::clicked, this, &TDupCheck::returnButtonClick);
  connect(deleteButton, &QPushButton::clicked, this, &TDupCheck::deleteButtonClick);
  connect(saveButton, &QPushButton::clicked, this, &TDupCheck::saveButtonClick);
  connect(undoButton, &QPushButton::clicked, this, &TDupCheck::undoButtonClick);
  connect(tagButton, &QPushButton::clicked, this, &TDupCheck::tagButtonClick);
  connect(tagAllButton, &QPushButton::clicked, this, &TDupCheck::tagAllButtonClick);
  connect(grid_, &QTableView::doubleClicked, this, &TDupCheck::chkDupsGridDblClick);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(mouseHelpButton_);
  buttons->addStretch();
  buttons->addWidget(returnButton_);
  buttons->addWidget(cancelButton_);
  buttons->addWidget(helpButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(setupPanel_);
  layout->addWidget(gauge_);
  layout->addWidget(countLabel_);
  layout->addWidget(gridPanel_, 1);
  layout->addLayout(buttons);
}

TDupCheck::~TDupCheck() {
  // The grid goes before the index it reads its rows through.
  grid_->setModel(nullptr);
  delete model_;
  model_ = nullptr;
  // Runs after the model is deleted, so nothing still reads rows through the index being closed.
  check_.removeIndex();
  // The field is moved back only when both its old place and its current place are known.
  if (streetPlace_ >= 0 && cursor_.fieldIndex("STREET") >= 0)
    cursor_.moveField(cursor_.fieldIndex("STREET"), streetPlace_);
}

// The four radio buttons are exclusive; with none of the last three checked the kind is Last +
// First.
DupKind TDupCheck::kind() const {
  if (lastInitial_->isChecked()) return DupKind::kLastInitial;
  if (street_->isChecked()) return DupKind::kStreet;
  if (soundsAlike_->isChecked()) return DupKind::kSoundsAlike;
  return DupKind::kLastFirst;
}

void TDupCheck::kindofCheckClick() {
  streetCharsPanel_->setVisible(street_->isChecked());
}

void TDupCheck::showCount(int found) {
  countLabel_->setText(QString("Found %1 possible duplicates").arg(found));
}

// Called for every record by DuplicateCheck; returning false stops the walk there.
bool TDupCheck::progress(int percent, int found) {
  // The first record repaints at once, so the gauge shows before any wait.
  if (!sinceRepaint_.isValid() || sinceRepaint_.elapsed() >= kRepaintMs) {
    sinceRepaint_.restart();
    // 0 and 100 leave the bar where it stands.
    if (percent > 0 && percent < 100) gauge_->setValue(percent);
    showCount(found);
    // Here a click on Cancel runs cancelButtonClick, and its Yes sets cancelRequested_; the return
    // below reports it at once or on the next call, repaint or not.
    QCoreApplication::processEvents();
  }
  return !cancelRequested_;
}

void TDupCheck::checkitButtonClick() {
  // ran_ allows one run per window, so the index and model of a run are never rebuilt under the
  // grid.
  if (running_ || ran_) return;
  ran_ = true;
  running_ = true;
  cancelRequested_ = false;
  setupPanel_->hide();
  helpButton_->hide();
  mouseHelpButton_->hide();
  returnButton_->hide();
  cancelButton_->show();
  gauge_->setValue(0);
  gauge_->show();
  showCount(0);
  // An invalid timer makes the first progress call repaint at once.
  sinceRepaint_.invalidate();
  outcome_ = check_.run(kind(), streetChars_->value(),
                        [this](int percent, int found) { return progress(percent, found); });
  gauge_->hide();
  // A failed run removes the index, leaving indexOrder() 0, so no grid is built over it.
  if (outcome_.found > 0 && check_.indexOrder()) {
    model_ = new recordviews::EditableRecordTableModel(cursor_, this);
    // Edits the model refuses are reported to the user in a message box.
    model_->refused = [this](const QString& message) { ui_.infoBox(message); };
    if (kind() == DupKind::kStreet) {
      // The street beside the tag mark, where the eye compares it.
      const int from = [this] {
        for (int c = 0; c < model_->columnCount(); ++c)
          if (model_->fieldAt(c)->name == "STREET") return c;
        return -1;
      }();
      // Only a STREET column found past column 1 is moved; from 0, 1 or -1 nothing changes.
      // Example: STREET at column 5 moves to column 1.
      if (from > 1) model_->moveColumn(from, 1);
    }
    grid_->setModel(model_);
    gridPanel_->show();
    selectRow(0);
    // Grows the window to at least 760 by 480 for the grid, never shrinking it.
    resize(qMax(width(), 760), qMax(height(), 480));
  }
  cancelButton_->hide();
  helpButton_->show();
  mouseHelpButton_->show();
  returnButton_->show();
  returnButton_->setDefault(true);
  showCount(outcome_.found);
  running_ = false;
}

void TDupCheck::cancelButtonClick() {
  // Ignored outside a run and after a Yes, so repeated clicks ask once.
  if (!running_ || cancelRequested_) return;
  if (ui_.yesNoBox("Cancel operation?", kCaption)) cancelRequested_ = true;
}

void TDupCheck::returnButtonClick() {
  if (running_) return;
  // A pending edit must save first; if the save is refused the window stays open on it.
  if (cursor_.state() != xbase::EditState::kBrowse && !saveEdit()) return;
  accept();
}

void TDupCheck::reject() {
  // Esc can never close the window mid-run: it only asks to cancel.
  if (running_)
    cancelButtonClick();
  else
    returnButtonClick();
}

void TDupCheck::selectRow(int row) {
  if (!model_ || model_->rowCount() == 0) return;
  // Out-of-range rows clamp: row 7 in a five-row grid selects row 4, and -1 selects row 0.
  row = qBound(0, row, model_->rowCount() - 1);
  const QModelIndex current = grid_->currentIndex();
  // Keeps the column the user was in.
  grid_->setCurrentIndex(model_->index(row, current.isValid() ? current.column() : 0));
  grid_->selectRow(row);
  // The cursor follows the selection only when no edit is pending, so an unsaved edit stays on its
  // record.
  if (cursor_.state() == xbase::EditState::kBrowse) cursor_.goTo(model_->recnoAt(row));
}

void TDupCheck::navigate(int step) {
  if (!model_) return;
  const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
  const int last = model_->rowCount() - 1;
  // Prior on the first row gives -1 and Next on the last gives rowCount, both clamped by
  // selectRow, so the ends stay put.
  selectRow(step == -2 ? 0 : step == 2 ? last : row + step);
}

bool TDupCheck::saveEdit() {
  if (cursor_.state() == xbase::EditState::kBrowse) return true;
  const xbase::Status s = cursor_.post();
  // On failure the cursor stays in edit state and the change is kept for another try or Undo.
  if (!s) {
    ui_.infoBox("The record could not be saved: " + QString::fromStdString(s.message()));
    return false;
  }
  // The grid reads rows through the model, which shows the saved values only after this refresh.
  if (model_) model_->refreshRows();
  return true;
}

bool TDupCheck::toCurrentRow() {
  if (!model_ || !grid_->currentIndex().isValid()) return false;
  const uint32_t recno = model_->recnoAt(grid_->currentIndex().row());
  // A record number of 0 means the row has no record to act on.
  if (recno == 0) return false;
  if (cursor_.recNo() != recno && !saveEdit()) return false;
  if (cursor_.recNo() != recno) cursor_.goTo(recno);
  return cursor_.hasRecord();
}

void TDupCheck::deleteButtonClick() {
  if (!toCurrentRow()) return;
  // Taken before the deletion, so after reload the same row index lands on the record that
  // followed; when the last row goes, selectRow clamps to the new last.
  const int row = grid_->currentIndex().row();
  if (!ui_.yesNoBox("Delete this record?", kCaption)) return;
  // deleteCurrent tells the user itself when the engine refuses.
  if (!check_.deleteCurrent()) return;
  // The record leaves the view; the row that takes its place is selected.
  model_->reload();
  selectRow(row);
}

void TDupCheck::saveButtonClick() {
  saveEdit();
}

void TDupCheck::undoButtonClick() {
  // Nothing to undo unless an edit is pending.
  if (cursor_.state() == xbase::EditState::kBrowse) return;
  cursor_.cancel();
  // Redraws the rows so the grid shows the stored values again.
  if (model_) model_->refreshRows();
}

void TDupCheck::tagButtonClick() {
  if (!toCurrentRow()) return;
  // Tags the record if untagged and untags it if tagged, under this run's tag identifier.
  const xbase::Status s = data::toggleTag(cursor_, tagId_);
  if (!s) {
    ui_.infoBox("The record could not be saved: " + QString::fromStdString(s.message()));
    return;
  }
  model_->refreshRows();
}

void TDupCheck::chkDupsGridDblClick(const QModelIndex& index) {
  if (!model_ || !index.isValid()) return;
  const data::PersistentField* f = model_->fieldAt(index.column());
  // Only the Tagged column toggles on double-click; other columns are edited in place.
  if (f && f->name == "Tagged") tagButtonClick();
}

void TDupCheck::tagAllButtonClick() {
  // A pending edit is saved first; if it is refused nothing is tagged.
  if (!model_ || !saveEdit()) return;
  if (!ui_.yesNoBox("Tag all possible duplicates?", "TAG ALL")) return;
  // The cursor's order is the temporary index, so the walk meets exactly
  // the candidates.
  {
    // The block ends the dialog before the rows are refreshed and a row selected again.
    recordviews::TTagAllRecords dialog(cursor_, tagId_, ui_, help_, this);
    dialog.exec();
  }
  model_->refreshRows();
  // Keeps the selection on the current row, or row 0 when there is none.
  selectRow(grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0);
}

}  // namespace utilities
