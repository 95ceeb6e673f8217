/*
 * Builds the state and ZIP check window and drives it. The Perform Check button calls
 * StateZipCheck::run, whose progress callback moves the gauge, updates the count and pumps events
 * so that Cancel and Esc still work. Afterwards the result panel shows the address cursor, now in
 * the temporary index's order, through a RecordTableModel, with a RecordEdits row beneath it for
 * repairing and tagging. A second panel opens the states and provinces table on its own cursor
 * csz_ and engine cszEngine_ and edits its rows the same way. The flags running_, checked_ and
 * cancelRequested_ decide what Close, Cancel, Esc and the panel toggle do, and done() undoes
 * pending edits, drops the models and removes the index before the window closes.
 */
#include "utilities/state_zip_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/record_tags.h"
#include "platform/help_buttons.h"
#include "recordviews/record_table_model.h"
#include "recordviews/tag_all_records.h"
#include "utilities/window_controls.h"
#include "xbase/table.h"

namespace utilities {

namespace {

// With autoDefault off, pressing Enter in one of the edit boxes does not press this button.
QPushButton* button(const char* name, const QString& text, const QString& whatsThis,
                    QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setWhatsThis(whatsThis);
  b->setAutoDefault(false);
  return b;
}

// The What's This text repeats the label's own text, and word wrap lets long texts fit the
// window's width.
QLabel* label(const char* name, const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setWordWrap(true);
  l->setWhatsThis(text);
  return l;
}

// Rows are chosen whole and one at a time. Each row is the font height plus 6 pixels tall. The
// minimum height adds the header, eight rows, the horizontal scroll bar and both frame edges; with
// a 14-pixel font, for example, the eight rows alone take 8 × 20 = 160 pixels.
QTableView* grid(const char* name, const QString& whatsThis, QWidget* parent) {
  auto* g = new QTableView(parent);
  g->setObjectName(name);
  g->setWhatsThis(whatsThis);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
  // Room for several rows whatever size the window had before the grid's
  // panel was shown.
  g->setMinimumHeight(g->horizontalHeader()->sizeHint().height() +
                      8 * g->verticalHeader()->defaultSectionSize() +
                      g->horizontalScrollBar()->sizeHint().height() + 2 * g->frameWidth());
  return g;
}

// Makes the cursor's current record the grid's current row without the
// grid telling the window the row was chosen.
void showCurrentRow(QTableView* g, recordviews::RecordTableModel* model) {
  // A grid without a model has no selection model yet. The signal blocker keeps currentChanged
  // from reaching resultRowChosen or stateRowChosen, which would move the cursor or save a row in
  // answer to this call. A negative row means the cursor has no current record, as in an empty
  // view, so the selection is cleared.
  if (!model || !g->selectionModel()) return;
  const QSignalBlocker block(g->selectionModel());
  const int row = model->currentRow();
  if (row < 0) {
    g->selectionModel()->clear();
    return;
  }
  g->selectionModel()->setCurrentIndex(
      model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  g->scrollTo(model->index(row, 0));
}

// Turns an engine status into text, which tell() appends to its message.
QString engineMessage(const xbase::Status& s) {
  return QString::fromStdString(s.message());
}

}  // namespace

// Adds one label and one box per field, so labels needs at least as many entries as fields. The
// label's buddy lets its mnemonic move focus to the box. textEdited fires only for the user's
// typing and not for load()'s setText, so filling the boxes never starts an edit. The cursor is
// put into edit state only from browse and only while it has a current record.
RecordEdits::RecordEdits(data::RecordCursor& cursor, QWidget* parent, const QString& prefix,
                         const QList<const char*>& fields, const QStringList& labels)
    : cursor_(cursor), fields_(fields) {
  box_ = new QWidget(parent);
  box_->setObjectName("RecordEdits");
  box_->setWhatsThis("The chosen record's values; Save writes them.");
  auto* layout = new QHBoxLayout(box_);
  layout->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < fields.size(); ++i) {
    auto* l = new QLabel(labels[i], box_);
    auto* e = new QLineEdit(box_);
    e->setObjectName(prefix + fields[i]);
    e->setWhatsThis(QString("The record's %1.").arg(labels[i]));
    l->setBuddy(e);
    layout->addWidget(l);
    layout->addWidget(e);
    edits_ << e;
    QObject::connect(e, &QLineEdit::textEdited, box_, [this] {
      if (cursor_.isOpen() && cursor_.state() == xbase::EditState::kBrowse && !cursor_.eof())
        cursor_.edit();
    });
  }
}

// A record counts as present when the cursor is not at eof, or when it is in an edit state, as
// just after append(). Each box's length limit is the field's length; for an unknown field or a
// zero length the limit is 32767. A ZIP field of length 10, for example, accepts at most 10
// characters.
void RecordEdits::load() {
  const bool has =
      cursor_.isOpen() && (!cursor_.eof() || cursor_.state() != xbase::EditState::kBrowse);
  for (int i = 0; i < fields_.size(); ++i) {
    int width = 0;
    if (cursor_.isOpen()) {
      const int f = cursor_.table()->fieldIndex(fields_[i]);
      if (f >= 0) width = cursor_.table()->fields()[size_t(f)].length;
    }
    edits_[i]->setMaxLength(width > 0 ? width : 32767);
    edits_[i]->setText(has ? cursor_.text(fields_[i]) : QString());
  }
}

// Starts an edit if the cursor is browsing, then writes the boxes in field order. Writing stops at
// the first failing status, and the record is posted only when every field was written. On failure
// the record stays in edit state with whatever was already written.
xbase::Status RecordEdits::save() {
  xbase::Status s;
  if (cursor_.state() == xbase::EditState::kBrowse) s = cursor_.edit();
  for (int i = 0; s && i < fields_.size(); ++i) s = cursor_.setText(fields_[i], edits_[i]->text());
  if (s) s = cursor_.post();
  return s;
}

void RecordEdits::setEnabled(bool on) {
  for (QLineEdit* e : edits_) e->setEnabled(on);
}

// cursor_ is the engine's cursor. csz_ starts from that cursor's settings and is opened only while
// the table is being edited. Its persistent fields give the state grid's columns and headings,
// because RecordTableModel takes its columns from persistent fields (see fieldAt in
// chkStateZipDblClick).
TStateZipCheck::TStateZipCheck(data::Apollo& engine, data::SystemTables& tables,
                               const QString& tagId, platform::Ui& ui, platform::Help* help,
                               QWidget* parent)
    : QDialog(parent),
      engine_(engine),
      cursor_(*engine.cursor()),
      tables_(tables),
      tagId_(tagId),
      ui_(ui),
      help_(help),
      check_(engine, tables, ui),
      csz_(&engine.cursor()->settings()) {
  setObjectName("TStateZipCheck");
  setWindowTitle("Check State and Zip  Codes");
  setWhatsThis("Finds records whose state and ZIP code do not agree, for you to repair.");
  csz_.setPersistentFields({{.name = "NAME", .label = "State or Province"},
                            {.name = "STATE", .label = "Abbreviation"},
                            {.name = "LOW_ZIP", .label = "Starting Zip/Post"},
                            {.name = "HIGH_ZIP", .label = "Ending Zip/Post"}});

  setupPanel_ = new QWidget(this);
  setupPanel_->setObjectName("SetupPanel");
  setupPanel_->setWhatsThis("What to check.");
  includeBlanks_ =
      new QCheckBox("Include records with blank State/Province or Zip/Postcode entries?", this);
  includeBlanks_->setObjectName("IncludeBlanks");
  includeBlanks_->setWhatsThis(
      "Ticked, a record without state or without ZIP code is checked too and so listed.");
  auto* setupLayout = new QVBoxLayout(setupPanel_);
  setupLayout->addWidget(label(
      "SetupTitle", "Check For State/Province  & Zipcode/Postal Code Anomolies", setupPanel_));
  setupLayout->addWidget(
      label("SetupText",
            "Every record's state or province is looked up in the State/Province file, and its ZIP "
            "or postal code must lie in one of the ranges given there for it. The records that do "
            "not are listed by name for you to repair or tag.",
            setupPanel_));
  setupLayout->addWidget(includeBlanks_);
  auto* checkit = button("CheckitButton", "Perform Check Now",
                         "Checks every record of the file not marked deleted.", setupPanel_);
  setupLayout->addWidget(checkit);

  // The range 0 to 100 matches the percent that the progress callback passes.
  gauge_ = new QProgressBar(this);
  gauge_->setObjectName("Gauge1");
  gauge_->setRange(0, 100);
  gauge_->setWhatsThis("How much of the file is checked.");
  gauge_->hide();
  foundLabel_ = label("FoundLabel", QString(), this);
  foundLabel_->setWhatsThis("How many questionable records were found so far.");
  foundLabel_->hide();

  resultPanel_ = new QWidget(this);
  resultPanel_->setObjectName("ResultPanel");
  resultPanel_->setWhatsThis("The records with questionable state and ZIP code.");
  resultGrid_ = grid("ChkStateZip",
                     "The questionable records by last and first name; double-click the "
                     "Tagged column to tag or untag one.",
                     resultPanel_);
  // The boxes are named EditCITY, EditSTATE and EditZIP. They edit the address cursor's current
  // record, which is the row chosen in the result grid.
  resultEdits_ = std::make_unique<RecordEdits>(
      cursor_, resultPanel_, "Edit", QList<const char*>{"CITY", "STATE", "ZIP"},
      QStringList{"City", "State/Province", "Zip/Postal Code"});
  editQButton_ = button("EditQButton", "&Edit", "Lets you change the chosen record.", resultPanel_);
  saveQButton_ = button("SaveQButton", "&Save", "Writes your changes into the file.", resultPanel_);
  cancelQButton_ =
      button("CancelQButton", "&Cancel", "Forgets your changes to the record.", resultPanel_);
  tagButton_ = button("TagButton", "&Tag", "Tags the chosen record, or untags it.", resultPanel_);
  tagAllButton_ =
      button("TagAllbutton", "Tag &All", "Tags every questionable record.", resultPanel_);
  auto* resultButtons = new QHBoxLayout;
  for (QPushButton* b : {editQButton_, saveQButton_, cancelQButton_, tagButton_, tagAllButton_})
    resultButtons->addWidget(b);
  auto* resultLayout = new QVBoxLayout(resultPanel_);
  resultLayout->addWidget(label("ResultText",
                                "These records have questionable state/zip or province/postcode "
                                "combinations. You may edit the contents to make changes. When "
                                "you are done, press the Close button.",
                                resultPanel_));
  resultLayout->addWidget(resultGrid_);
  resultLayout->addWidget(resultEdits_->widget());
  resultLayout->addLayout(resultButtons);
  // The result panel stays hidden until a check has finished without failing.
  resultPanel_->hide();

  statePanel_ = new QWidget(this);
  statePanel_->setObjectName("StatePanel");
  statePanel_->setWhatsThis("The states and provinces with their ZIP or postal code ranges.");
  stateGrid_ =
      grid("StateGrid", "The states and provinces; a state may have several rows.", statePanel_);
  // The boxes work on csz_, not on the address cursor, and are named with the prefix SZEdit.
  stateEdits_ = std::make_unique<RecordEdits>(
      csz_, statePanel_, "SZEdit", QList<const char*>{"NAME", "STATE", "LOW_ZIP", "HIGH_ZIP"},
      QStringList{"State or Province", "Abbreviation", "Starting Zip/Post", "Ending Zip/Post"});
  auto* addSZ = button("AddSZButton", "Add", "Starts a new row.", statePanel_);
  auto* deleteSZ = button("DeleteSZButton", "Delete", "Deletes the chosen row.", statePanel_);
  auto* saveSZ = button("SaveSZButton", "Save", "Writes your changes to the row.", statePanel_);
  auto* cancelSZ =
      button("CancelSZButton", "Undo", "Forgets your changes to the row.", statePanel_);
  auto* stateButtons = new QHBoxLayout;
  for (QPushButton* b : {addSZ, deleteSZ, saveSZ, cancelSZ}) stateButtons->addWidget(b);
  auto* stateLayout = new QVBoxLayout(statePanel_);
  stateLayout->addWidget(
      label("StateText", "Make changes to the State/Province file to best reflect your country",
            statePanel_));
  stateLayout->addWidget(stateGrid_);
  stateLayout->addWidget(stateEdits_->widget());
  stateLayout->addLayout(stateButtons);
  statePanel_->hide();

  returnButton_ = button("ReturnButton", "Close", "Closes the window.", this);
  // Cancel is shown only while a check runs. Outside a run, cancelButtonClick acts as Close.
  cancelButton_ = button("CancelButton", "Cancel", "Asks whether to stop the check.", this);
  cancelButton_->hide();
  editStateProvButton_ =
      button("EditStateProvButton", "Edit State/Province File",
             "Shows the states and provinces with their ZIP ranges for you to change, or "
             "goes back.",
             this);
  const platform::HelpButtons helpButtons = platform::makeHelpButtons(
      this, help, kStateZipHelpContext, "Opens the help page about the state and ZIP check.");
  helpButton_ = helpButtons.help;
  mouseHelpButton_ = helpButtons.mouseHelp;

  // The result grid's and the state grid's currentChanged signals are connected only when each
  // grid gets its model, because setModel gives the grid a new selection model.
  connect(checkit, &QPushButton::clicked, this, &TStateZipCheck::checkitButtonClick);
  connect(cancelButton_, &QPushButton::clicked, this, &TStateZipCheck::cancelButtonClick);
  connect(returnButton_, &QPushButton::clicked, this, &TStateZipCheck::returnButtonClick);
  connect(editStateProvButton_, &QPushButton::clicked, this,
          &TStateZipCheck::editStateProvButtonClick);
  connect(editQButton_, &QPushButton::clicked, this, &TStateZipCheck::editQButtonClick);
  connect(saveQButton_, &QPushButton::clicked, this, &TStateZipCheck::saveQButtonClick);
  connect(cancelQButton_, &QPushButton::clicked, this, &TStateZipCheck::cancelQButtonClick);
  connect(tagButton_, &QPushButton::clicked, this, &TStateZipCheck::tagButtonClick);
  connect(tagAllButton_, &QPushButton::clicked, this, &TStateZipCheck::tagAllButtonClick);
  connect(resultGrid_, &QTableView::doubleClicked, this, &TStateZipCheck::chkStateZipDblClick);
  connect(addSZ, &QPushButton::clicked, this, &TStateZipCheck::addSZButtonClick);
  connect(deleteSZ, &QPushButton::clicked, this, &TStateZipCheck::deleteSZButtonClick);
  connect(saveSZ, &QPushButton::clicked, this, &TStateZipCheck::saveSZButtonClick);
  connect(cancelSZ, &QPushButton::clicked, this, &TStateZipCheck::cancelSZButtonClick);

  // Set-up, results and the state table share one column, and these methods show at most one of
  // the three panels at a time. The gauge and count appear only during a check.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(setupPanel_);
  layout->addWidget(gauge_);
  layout->addWidget(foundLabel_);
  layout->addWidget(resultPanel_);
  layout->addWidget(statePanel_);
  layout->addLayout(buttonRow({mouseHelpButton_, editStateProvButton_},
                              {returnButton_, cancelButton_, helpButton_}));
}

// An unposted change to the address record is cancelled, and the states and provinces table is
// closed. check_'s own destructor then removes the temporary index.
TStateZipCheck::~TStateZipCheck() {
  if (cursor_.isOpen() && cursor_.state() != xbase::EditState::kBrowse) cursor_.cancel();
  csz_.close();
}

// Shows the caller's text followed by the engine's message in an info box.
void TStateZipCheck::tell(const QString& what, const xbase::Status& s) {
  ui_.infoBox(what + engineMessage(s));
}

// running_ guards against a second start, because the callback's processEvents lets clicks through
// during the run. Close, help, set-up and the table toggle are hidden, so during the run only
// Cancel or Esc can act.
void TStateZipCheck::checkitButtonClick() {
  if (running_) return;
  helpButton_->hide();
  mouseHelpButton_->hide();
  returnButton_->hide();
  setupPanel_->hide();
  editStateProvButton_->hide();
  cancelButton_->show();
  running_ = true;
  cancelRequested_ = false;
  gauge_->setValue(0);
  gauge_->show();
  const auto foundText = [](int n) {
    return QString("Found %1 records with questionable state or zipcodes").arg(n);
  };
  foundLabel_->setText(foundText(0));
  foundLabel_->show();
  outcome_ = check_.run(includeBlanks_->isChecked(), [&](int percent, int found) {
    // The percent 100 is reported while the finds go into the index, and that report is not drawn.
    // Returning false stops the run at its next callback once the user has confirmed Cancel.
    if (percent > 0 && percent < 100) gauge_->setValue(percent);
    foundLabel_->setText(foundText(found));
    QCoreApplication::processEvents();
    return !cancelRequested_;
  });
  running_ = false;
  gauge_->hide();
  foundLabel_->setText(foundText(outcome_.found));
  foundLabel_->hide();
  // After a failure the set-up panel returns so the check can be tried again. A cancelled run
  // still reaches showResult with whatever it found.
  if (outcome_.failed) {
    setupPanel_->show();
  } else {
    checked_ = true;
    showResult();
  }
  editStateProvButton_->show();
  helpButton_->show();
  mouseHelpButton_->show();
  returnButton_->show();
  cancelButton_->hide();
}

// The grid is given the new model before the old one is deleted, so it never points at a deleted
// model. The cursor starts at the first record of the index's order.
void TStateZipCheck::showResult() {
  resultPanel_->show();
  auto* old = resultModel_;
  resultModel_ = new recordviews::RecordTableModel(cursor_, this);
  resultGrid_->setModel(resultModel_);
  delete old;
  connect(resultGrid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) { resultRowChosen(index); });
  cursor_.first();
  setResultEditing(false);
  refreshResult();
}

// Reloads the rows, selects the cursor's row without signals, and refills the boxes from the same
// record.
void TStateZipCheck::refreshResult() {
  if (!resultModel_) return;
  resultModel_->reload();
  showCurrentRow(resultGrid_, resultModel_);
  resultEdits_->load();
}

// Ignored while the record is being edited, so that moving the cursor cannot drop the unposted
// change. A record number of 0 means the row has no record.
void TStateZipCheck::resultRowChosen(const QModelIndex& index) {
  if (!index.isValid() || cursor_.state() != xbase::EditState::kBrowse) return;
  const uint32_t recno = resultModel_->recnoAt(index.row());
  if (recno > 0) cursor_.goTo(recno);
  resultEdits_->load();
}

// While editing, the grid and the tag buttons are off, so the cursor stays on the edited record
// until Save or Cancel.
void TStateZipCheck::setResultEditing(bool on) {
  resultEdits_->setEnabled(on);
  resultGrid_->setEnabled(!on);
  editQButton_->setEnabled(!on);
  saveQButton_->setEnabled(on);
  cancelQButton_->setEnabled(on);
  tagButton_->setEnabled(!on);
  tagAllButton_->setEnabled(!on);
}

// Needs a current record and a selected row. Focus goes to box 1, the State/Province box, which is
// usually what needs repair.
void TStateZipCheck::editQButtonClick() {
  if (cursor_.eof() || resultModel_->currentRow() < 0) return;
  if (xbase::Status s = cursor_.edit(); !s) {
    tell("The record cannot be changed: ", s);
    return;
  }
  resultEdits_->load();
  setResultEditing(true);
  resultEdits_->edit(1)->setFocus();
}

// If the save fails, editing mode stays on so the user can correct the values and try again.
void TStateZipCheck::saveQButtonClick() {
  if (cursor_.state() == xbase::EditState::kBrowse) return;
  if (xbase::Status s = resultEdits_->save(); !s) {
    tell("The record could not be saved: ", s);
    return;
  }
  setResultEditing(false);
  refreshResult();
}

// Discards the change, leaves editing mode and shows the stored values again.
void TStateZipCheck::cancelQButtonClick() {
  cursor_.cancel();
  setResultEditing(false);
  refreshResult();
}

// Toggles the tag under the run's tag identifier. The grid is refreshed even after a failure, so
// it shows the stored state.
void TStateZipCheck::tagButtonClick() {
  if (cursor_.eof() || resultModel_->currentRow() < 0) return;
  if (xbase::Status s = data::toggleTag(cursor_, tagId_); !s)
    tell("The record could not be tagged: ", s);
  refreshResult();
}

// Only a double-click on the Tagged column tags. The cursor is first moved to that row's record,
// so the toggle applies to the clicked row even when another row was current.
void TStateZipCheck::chkStateZipDblClick(const QModelIndex& index) {
  const data::PersistentField* f = resultModel_ ? resultModel_->fieldAt(index.column()) : nullptr;
  if (!f || f->name != "Tagged") return;
  const uint32_t recno = resultModel_->recnoAt(index.row());
  if (recno == 0) return;
  cursor_.goTo(recno);
  tagButtonClick();
}

// The tag-all window moves the cursor. Its scope closes it before the cursor goes back to the
// record that was current, so the same row stays selected.
void TStateZipCheck::tagAllButtonClick() {
  if (!ui_.yesNoBox("Tag all records with questionable state or zipcodes?", "TAG ALL")) return;
  const uint32_t here = cursor_.recNo();
  {
    recordviews::TTagAllRecords tagging(cursor_, tagId_, ui_, help_, this);
    tagging.exec();
  }
  cursor_.goTo(here);
  refreshResult();
}

// The button toggles: with the table open it ends editing, otherwise it starts.
void TStateZipCheck::editStateProvButtonClick() {
  if (csz_.isOpen())
    endEditStateProv();
  else
    startEditStateProv();
}

// If the table cannot be opened, whatever part of it was opened is closed before the message. The
// panel hidden is the results panel after a check, otherwise the set-up panel. Cancel stays
// disabled until editing ends. Rows are shown in STATE order, starting at the first.
bool TStateZipCheck::startEditStateProv() {
  if (!tables_.openCszTable(csz_, cszEngine_)) {
    csz_.close();
    ui_.infoBox("Unable to open CSZ.DBF");
    return false;
  }
  (checked_ ? resultPanel_ : setupPanel_)->hide();
  cancelButton_->setEnabled(false);
  editStateProvButton_->setText("Stop Editing");
  statePanel_->show();
  stateModel_ = new recordviews::RecordTableModel(csz_, this);
  stateGrid_->setModel(stateModel_);
  connect(stateGrid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) { stateRowChosen(index); });
  cszEngine_.setOrder("STATE");
  csz_.first();
  refreshStates();
  return true;
}

// Unposted row changes are dropped. The grid lets go of the model before the model is deleted.
// Then the panel that was hidden when editing started comes back.
void TStateZipCheck::endEditStateProv() {
  if (!csz_.isOpen()) return;
  if (csz_.state() != xbase::EditState::kBrowse) csz_.cancel();
  stateGrid_->setModel(nullptr);
  delete stateModel_;
  stateModel_ = nullptr;
  csz_.close();
  statePanel_->hide();
  editStateProvButton_->setText("Edit State/Province File");
  cancelButton_->setEnabled(true);
  (checked_ ? resultPanel_ : setupPanel_)->show();
}

// The same refresh as for the results, applied to the state grid and its boxes.
void TStateZipCheck::refreshStates() {
  if (!stateModel_) return;
  stateModel_->reload();
  showCurrentRow(stateGrid_, stateModel_);
  stateEdits_->load();
}

// Choosing another row first posts a pending change. If that fails, the selection is put back on
// the cursor's row and the cursor does not move. The model is reloaded so the grid shows the
// posted values before the new row's record number is read.
void TStateZipCheck::stateRowChosen(const QModelIndex& index) {
  if (!index.isValid()) return;
  // Leaving a changed row keeps the change, as a grid does.
  if (csz_.state() != xbase::EditState::kBrowse) {
    if (xbase::Status s = stateEdits_->save(); !s) {
      tell("The row could not be saved: ", s);
      showCurrentRow(stateGrid_, stateModel_);
      return;
    }
    stateModel_->reload();
  }
  const uint32_t recno = stateModel_->recnoAt(index.row());
  if (recno > 0) csz_.goTo(recno);
  stateEdits_->load();
}

// Any pending change is dropped first. The appended row is in edit state, which load() counts as a
// record, so the boxes clear and focus goes to the NAME box.
void TStateZipCheck::addSZButtonClick() {
  if (!csz_.isOpen()) return;
  if (csz_.state() != xbase::EditState::kBrowse) csz_.cancel();
  if (xbase::Status s = csz_.append(); !s) {
    tell("A row cannot be added: ", s);
    return;
  }
  stateEdits_->load();
  stateEdits_->edit(0)->setFocus();
}

// Deletes only a current row in browse state, and only after the user confirms. Edit, delete and
// post run as a chain that stops at the first failure, and a failure cancels the edit. If the last
// row was deleted and the cursor is left at eof, it moves to the first row.
void TStateZipCheck::deleteSZButtonClick() {
  if (!csz_.isOpen() || csz_.eof() || csz_.state() != xbase::EditState::kBrowse) return;
  if (!ui_.yesNoBox("Delete record?", "Delete")) return;
  xbase::Status s = csz_.edit();
  if (s) s = csz_.deleteRecord();
  if (s) s = csz_.post();
  if (!s) {
    csz_.cancel();
    tell("The row could not be deleted: ", s);
  }
  if (csz_.eof()) csz_.first();
  refreshStates();
}

// Does nothing unless a row is being edited. A failed save keeps the edit for correction.
void TStateZipCheck::saveSZButtonClick() {
  if (!csz_.isOpen() || csz_.state() == xbase::EditState::kBrowse) return;
  if (xbase::Status s = stateEdits_->save(); !s) {
    tell("The row could not be saved: ", s);
    return;
  }
  refreshStates();
}

// Cancelling an appended, unposted row can leave the cursor at eof, so it moves to the first row.
void TStateZipCheck::cancelSZButtonClick() {
  if (!csz_.isOpen()) return;
  csz_.cancel();
  if (csz_.eof()) csz_.first();
  refreshStates();
}

// Outside a check this acts as Close. During a check the question is asked only once, and the flag
// is read by the progress callback on its next call.
void TStateZipCheck::cancelButtonClick() {
  if (!running_) {
    returnButtonClick();
    return;
  }
  if (!cancelRequested_ && ui_.yesNoBox("Cancel operation?", windowTitle()))
    cancelRequested_ = true;
}

// Closing is refused while a check runs. accept() leads to done().
void TStateZipCheck::returnButtonClick() {
  if (running_) return;
  accept();
}

// Esc and the window's close box go here.
void TStateZipCheck::reject() {
  if (running_)
    cancelButtonClick();
  else
    returnButtonClick();
}

// Refuses while a check runs, so the window cannot close under it. The order matters: the table
// editing ends, an unposted address edit is cancelled, the grid lets go of its model before it is
// deleted, and the index is removed, which leaves the cursor in record order.
void TStateZipCheck::done(int result) {
  if (running_) return;
  endEditStateProv();
  if (cursor_.isOpen() && cursor_.state() != xbase::EditState::kBrowse) cursor_.cancel();
  resultGrid_->setModel(nullptr);
  delete resultModel_;
  resultModel_ = nullptr;
  check_.removeIndex();
  QDialog::done(result);
}

}  // namespace utilities
