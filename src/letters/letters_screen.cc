// TQPLetters: see letters_screen.h.
#include "letters/letters_screen.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/apollo.h"
#include "data/placement.h"
#include "data/record_cursor.h"
#include "letters/letter_rtf.h"
#include "platform/help_buttons.h"
#include "platform/printer_canvas.h"
#include "platform/printers.h"
#include "platform/ui.h"
#include "printing/design_list_widget.h"

namespace letters {

namespace {

// Creates a push button owned by the parent, so Qt deletes it with the parent, and gives it the
// object name and What's This text that every button of this screen carries.
QPushButton* makeButton(const QString& text, const QString& name, const QString& whatsThis,
                        QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setWhatsThis(whatsThis);
  return b;
}

}  // namespace

// Dereferences context.letters and context.services.ui at once, in store_, so both must be set. It
// builds the groups and connects each button to its command, then shows the printer, fills the
// list and sets which buttons are enabled. That order matters: SetLetterButtons looks at the
// list's count.
TQPLetters::TQPLetters(const LettersScreenContext& context, QWidget* parent)
    : QDialog(parent), context_(context), store_(*context.letters, *context.services.ui) {
  setObjectName(QStringLiteral("TQPLetters"));
  setWindowTitle(QStringLiteral("Print Letters"));

  auto* select = new QGroupBox(QStringLiteral("Select Letter"), this);
  auto* selectBox = new QHBoxLayout(select);
  list_ = new QListWidget(select);
  list_->setObjectName(QStringLiteral("LetterGrid"));
  list_->setWhatsThis(QStringLiteral("Your letters. Pick the one to print, preview or change."));
  auto* listBox = new QVBoxLayout;
  listBox->addWidget(new QLabel(QStringLiteral("Letter Description"), select));
  listBox->addWidget(list_);
  selectBox->addLayout(listBox, 1);
  auto* rowButtons = new QVBoxLayout;
  modify_ =
      makeButton("Modify", "ModifyLetter", "Opens the selected letter in the designer.", select);
  newButton_ = makeButton("New", "NewLetter", "Writes a new letter in the designer.", select);
  delete_ = makeButton("Delete", "DeleteLetter", "Deletes the selected letter.", select);
  clone_ = makeButton("Clone", "CloneButton", "Copies the selected letter.", select);
  for (QPushButton* b : {modify_, newButton_, delete_, clone_}) rowButtons->addWidget(b);
  rowButtons->addStretch();
  selectBox->addLayout(rowButtons);

  auto* what = new QGroupBox(QStringLiteral("What to Print"), this);
  auto* whatBox = new QVBoxLayout(what);
  rbQAll_ = new QRadioButton(QStringLiteral("All records"), what);
  rbQAll_->setObjectName(QStringLiteral("rbQAll"));
  rbQAll_->setWhatsThis(QStringLiteral("Prints a letter for every record of the file."));
  rbQFilter_ = new QRadioButton(QStringLiteral("Records matching filter"), what);
  rbQFilter_->setObjectName(QStringLiteral("rbQFilter"));
  rbQFilter_->setWhatsThis(QStringLiteral("Prints a letter for each record the filter shows."));
  rbOnlyThis_ = new QRadioButton(QStringLiteral("Only current record"), what);
  rbOnlyThis_->setObjectName(QStringLiteral("rbOnlyThis"));
  rbOnlyThis_->setWhatsThis(
      QStringLiteral("Prints the letter for the record shown in the main "
                     "window."));
  startCurrent_ = new QCheckBox(QStringLiteral("Start from current record"), what);
  startCurrent_->setObjectName(QStringLiteral("StartCurrentCheck"));
  startCurrent_->setWhatsThis(QStringLiteral("Begins with the record shown in the main window."));
  for (QWidget* w :
       std::initializer_list<QWidget*>{rbQAll_, rbQFilter_, rbOnlyThis_, startCurrent_}) {
    whatBox->addWidget(w);
  }
  // The run starts on Only current record. The filter choice is disabled when the main window has
  // no filter, so scope() can then never give MatchingFilter.
  rbOnlyThis_->setChecked(true);
  rbQFilter_->setEnabled(context_.filterAvailable);

  auto* printer = new QGroupBox(QStringLiteral("Printer"), this);
  auto* printerBox = new QVBoxLayout(printer);
  printerLabel_ = new QLabel(printer);
  printerLabel_->setObjectName(QStringLiteral("PrinterLabel"));
  printerLabel_->setWhatsThis(QStringLiteral("The printer the letters print on."));
  printerBox->addWidget(printerLabel_);
  auto* copiesBox = new QGroupBox(QStringLiteral("Copies"), printer);
  auto* copiesRow = new QHBoxLayout(copiesBox);
  copies_ = new QSpinBox(copiesBox);
  copies_->setObjectName(QStringLiteral("NumberofEachLabel"));
  // The spin box holds 1 to kMaxLetterCopies (999), so the request's copy count is always in that
  // range.
  copies_->setRange(1, kMaxLetterCopies);
  copies_->setValue(1);
  copies_->setWhatsThis(QStringLiteral("How many copies of each record's letter to print."));
  auto* copiesLabel = new QLabel(QStringLiteral("# copies of each letter"), copiesBox);
  copiesLabel->setBuddy(copies_);
  copiesRow->addWidget(copies_);
  copiesRow->addWidget(copiesLabel);
  printerBox->addWidget(copiesBox);

  auto* bottom = new QHBoxLayout;
  auto* ok = makeButton("Ok", "ReturnButton", "Closes this window.", this);
  print_ =
      makeButton("Print", "PrintNow", "Prints the selected letter for the chosen records.", this);
  preview_ = makeButton("Preview", "Previewbutton",
                        "Shows the selected letter merged with the current record.", this);
  auto* setup = makeButton("Printer Setup", "PrinterSetup", "Chooses the printer.", this);
  for (QPushButton* b : {ok, print_, preview_, setup}) bottom->addWidget(b);
  const platform::HelpButtons help =
      platform::makeHelpButtons(this, context_.help, kLettersScreenHelpContext,
                                QStringLiteral("Opens help on printing letters."));
  bottom->addWidget(help.help);
  bottom->addWidget(help.mouseHelp);

  auto* middle = new QHBoxLayout;
  middle->addWidget(what);
  middle->addWidget(printer);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(select);
  layout->addLayout(middle);
  layout->addLayout(bottom);

  // Moving the list's current row moves LETTER.DBF's cursor to the value kept in the item's
  // user-role data. That keeps store_, which reads the cursor's current row, on the letter the
  // user picked. Row -1 comes when the list is emptied or cleared; the cursor is then left where
  // it was.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) context_.letters->goTo(list_->item(row)->data(Qt::UserRole).toUInt());
  });
  // A double click acts as Modify on the clicked letter.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { ModifyLetterClick(); });
  connect(newButton_, &QPushButton::clicked, this, &TQPLetters::NewLetterClick);
  connect(modify_, &QPushButton::clicked, this, &TQPLetters::ModifyLetterClick);
  connect(clone_, &QPushButton::clicked, this, &TQPLetters::CloneButtonClick);
  connect(delete_, &QPushButton::clicked, this, &TQPLetters::DeleteletterClick);
  connect(setup, &QPushButton::clicked, this, &TQPLetters::PrinterSetupClick);
  connect(print_, &QPushButton::clicked, this, &TQPLetters::PrintNowClick);
  connect(preview_, &QPushButton::clicked, this, &TQPLetters::PreviewButtonClick);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  showPrinter();
  reloadList();
  SetLetterButtons();
}

TQPLetters::~TQPLetters() = default;

// Only the first show runs SetLetterButtons again, guarded by activated_; later shows leave the
// buttons as the last command set them.
void TQPLetters::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (activated_) return;
  activated_ = true;
  SetLetterButtons();
}

// Rebuilds the list from the letters cursor through the shared design-list filler.
void TQPLetters::reloadList() {
  printing::fillDesignList(list_, *context_.letters);
}

// Modify, Clone, Print, Preview, Delete and the list itself need a letter. They are enabled only
// when the list has items and the store stands on a row. New, Printer Setup, Ok and help stay
// enabled.
void TQPLetters::SetLetterButtons() {
  const bool any = list_->count() > 0 && store_.hasRow();
  for (QWidget* w :
       std::initializer_list<QWidget*>{modify_, clone_, print_, preview_, delete_, list_}) {
    w->setEnabled(any);
  }
}

void TQPLetters::showPrinter() {
  platform::Printers* printers = context_.services.printers;
  printerLabel_->setText(printers ? printers->currentPrinter() : QString());
}

// Maps the radio buttons to a scope: All, then Filter, and otherwise the current record.
printing::RecordScope TQPLetters::scope() const {
  if (rbQAll_->isChecked()) return printing::RecordScope::AllRecords;
  if (rbQFilter_->isChecked()) return printing::RecordScope::MatchingFilter;
  return printing::RecordScope::CurrentRecord;
}

// new_ is only a flag for the next ModifyLetterClick, which reads it and clears it. A Modify from
// the button or a double click therefore always sees false.
void TQPLetters::NewLetterClick() {
  new_ = true;
  ModifyLetterClick();
}

void TQPLetters::ModifyLetterClick() {
  // The flag is cleared before any early return, so a skipped call cannot leave a later Modify
  // acting as New.
  const bool isNew = new_;
  new_ = false;
  // Modify needs a current letter; New goes on without one.
  if (!isNew && !store_.hasRow()) return;
  // A new letter starts as kUntitledLetter with empty RTF; an existing one starts with its stored
  // description and RTF.
  QString description = isNew ? QString::fromLatin1(kUntitledLetter) : store_.description();
  QByteArray rtf = isNew ? QByteArray() : store_.rtf();
  // Lets pending window events run before the designer takes over.
  QApplication::processEvents();
  // The designer hook may be unset, and then nothing is stored. On Ok, a new letter is appended
  // and a changed one overwrites the current row; a refused write has already been reported by the
  // store.
  if (context_.hooks.design && context_.hooks.design(&description, &rtf, isNew, this)) {
    store_.store(isNew, description, rtf);
  }
  // The list and buttons are refreshed after every outcome, Cancel included.
  reloadList();
  SetLetterButtons();
}

// clone() asks first and on Yes appends the copy; the list is reloaded whatever the answer.
void TQPLetters::CloneButtonClick() {
  store_.clone();
  reloadList();
  SetLetterButtons();
}

void TQPLetters::DeleteletterClick() {
  store_.remove();
  QApplication::processEvents();
  reloadList();
  SetLetterButtons();
}

// Without a printers service nothing happens. The canvas comes from the print hook when set,
// otherwise from the program's factory. Only a confirmed dialog with a printer name changes the
// current printer; the label is refreshed either way.
void TQPLetters::PrinterSetupClick() {
  const printing::PrintServices& s = context_.services;
  if (!s.printers) return;
  std::unique_ptr<platform::PrintCanvas> canvas = context_.printHooks.printerCanvas
                                                      ? context_.printHooks.printerCanvas()
                                                      : printing::makePrinterCanvas(s);
  if (canvas->showPrintDialog() && !canvas->printerName().isEmpty()) {
    s.printers->selectPrinter(canvas->printerName());
  }
  showPrinter();
}

// Needs a current letter and the address engine. The stored RTF is parsed into a document and its
// page layout; a parse failure shows the reader's error and prints nothing.
void TQPLetters::PrintNowClick() {
  if (!store_.hasRow() || !context_.address) return;
  QTextDocument letter;
  platform::PageLayout page;
  QString error;
  if (!loadLetter(store_.rtf(), letter, &page, &error)) {
    context_.services.ui->infoBox(QStringLiteral("The letter cannot be read:\r\n") + error);
    return;
  }
  // The job gets a copy of the services with this dialog as main window and the screen's help; the
  // context's own services stay unchanged.
  printing::PrintServices services = context_.services;
  services.mainWindow = this;
  services.help = context_.help;
  LetterPrintJob job(*context_.address, *context_.services.ui, services, context_.printHooks);
  // askPrintDialog keeps its default (true), so a run from this screen asks for the printer.
  LetterPrintRequest request;
  request.scope = scope();
  request.fromCurrent = startCurrent_->isChecked();
  request.copies = copies_->value();
  // The end and the job's status line are kept for lastEnd() and lastEndLine(); the printer label
  // is refreshed after the job.
  lastEnd_ = job.print(letter, page, request);
  endLine_ = job.endLine();
  showPrinter();
}

// Preview runs only with a current letter and a preview hook, on the stored RTF as it is.
void TQPLetters::PreviewButtonClick() {
  if (!store_.hasRow() || !context_.hooks.preview) return;
  context_.hooks.preview(store_.rtf(), this);
}

}  // namespace letters
