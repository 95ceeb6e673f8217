/*
 * The "Print Envelope" window lists the envelope designs and shows the selected one at 30%, filled
 * with the current address record, next to a record navigator, the what-to-print choice and the
 * command buttons. Two designs share the address cursor: displayDesign_ is drawn by the panel and
 * printDesign_ goes to each EnvelopePrintJob, so loading a layout to print leaves the picture
 * alone. EnvelopeDesigns handles new, modify, delete and clone, and reads the selected definition
 * into working_. After each command the list is refilled, the buttons are re-enabled and the
 * picture is redrawn. The printer preferences are read only after the window first appears, and
 * until then ShowDisplayEnvelope does nothing.
 */
#include "envelopes/envelope_screen.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "data/apollo.h"
#include "data/placement.h"
#include "data/settings.h"
#include "envelopes/envelope_dialogs.h"
#include "envelopes/envelope_preprint_dialog.h"
#include "layout/design.h"
#include "layout/design_screen_rules.h"
#include "platform/help_buttons.h"
#include "platform/print_canvas.h"
#include "platform/ui.h"
#include "platform/window_buttons.h"
#include "printing/design_list_widget.h"
#include "printing/printer_calibration_dialog.h"

namespace envelopes {

namespace {

// The one scale used for the panel's zoom, its fixed size and the scroll area's minimum size.
constexpr float kDisplayZoom = 0.3f;

}  // namespace

TQPEnvelopes::TQPEnvelopes(const EnvelopeScreenContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("TQPEnvelopes"));
  setWindowTitle(QStringLiteral("Print Envelope"));
  platform::Ui& ui = *context_.services.ui;
  canvas_ = context_.printerCanvas ? context_.printerCanvas()
                                   : printing::makePrinterCanvas(context_.services);
  // With no address engine, both designs get a null cursor and engine.
  data::RecordCursor* address = context_.address ? context_.address->cursor() : nullptr;
  printDesign_ = std::make_unique<layout::Design>(layout::DesignKind::Envelope);
  printDesign_->DataSet = address;
  printDesign_->EngineTable = context_.address;
  displayDesign_ = std::make_unique<layout::Design>(layout::DesignKind::Envelope);
  displayDesign_->DataSet = address;
  displayDesign_->EngineTable = context_.address;

  // Only hook members left empty get defaults here; the design hook goes through design(), which
  // builds the designer's context.
  EnvelopeDesignHooks hooks = context_.hooks;
  if (!hooks.chooseSize) {
    hooks.chooseSize = [this](int* code, QWidget* parent) {
      return chooseEnvelopeSize(code, context_.help, parent);
    };
  }
  if (!hooks.design) {
    hooks.design = [this](EnvelopeDefinition& def, const QString& path, bool isNew,
                          QWidget* parent) { return design(def, path, isNew, parent); };
  }
  designs_ = std::make_unique<EnvelopeDesigns>(*context_.envelopes,
                                               context_.programFolder + "sysdata/", ui, hooks);

  // The list and the envelope.
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("EnvelopeGrid"));
  list_->setWhatsThis(QStringLiteral("The envelope designs. Pick the one to print or to change."));
  auto* listBox = new QVBoxLayout;
  listBox->addWidget(new QLabel(QStringLiteral("Description"), this));
  listBox->addWidget(list_);

  // The scroll area's setWidget takes this parentless panel as its child.
  display_ = new TEnvelopePanel(*displayDesign_, nullptr, QString());
  display_->setObjectName(QStringLiteral("EDisplay"));
  display_->setWhatsThis(
      QStringLiteral("The selected envelope at 30%, filled with the current address record."));
  // The picture is display only and takes neither mouse input nor focus.
  display_->setAttribute(Qt::WA_TransparentForMouseEvents);
  display_->setFocusPolicy(Qt::NoFocus);
  display_->SetZoom(kDisplayZoom);
  auto* displayArea = new QScrollArea(this);
  displayArea->setObjectName(QStringLiteral("DisplayArea"));
  displayArea->setWhatsThis(
      QStringLiteral("The selected design on its envelope, at a third of its size, with the "
                     "current record's address."));
  displayArea->setWidget(display_);
  displayArea->setAlignment(Qt::AlignCenter);
  displayArea->setBackgroundRole(QPalette::Dark);
  // Room for the largest envelope (B4, 14 x 10 inches) at 30%.
  const int ppi = layout::screenPixelsPerInch();
  // Example at 96 pixels per inch: int(96 × 14.2 × 0.3) = 408 plus 8 gives 416 wide, and int(96 ×
  // 4.6 × 0.3) = 132 plus 8 gives 140 high.
  displayArea->setMinimumSize(int(ppi * 14.2 * kDisplayZoom) + 8,
                              int(ppi * 4.6 * kDisplayZoom) + 8);

  // The current record and the buttons that walk the file.
  auto* recordBox = new QGroupBox(QStringLiteral("Current Record"), this);
  recordBox->setObjectName(QStringLiteral("RecordPanel"));
  recordBox->setWhatsThis(QStringLiteral("The address record the envelope shows."));
  auto* recordForm = new QFormLayout;
  // The two arrays run in parallel: caption i labels the text named names[i].
  const char* const captions[4] = {"First", "Last", "Org", "City"};
  const char* const names[4] = {"FirstText", "LastText", "OrgText", "CityText"};
  for (int i = 0; i < 4; ++i) {
    recordTexts_[i] = new QLabel(recordBox);
    recordTexts_[i]->setObjectName(QString::fromLatin1(names[i]));
    recordTexts_[i]->setMinimumWidth(160);
    recordForm->addRow(QString::fromLatin1(captions[i]), recordTexts_[i]);
  }
  auto* navigator = new QHBoxLayout;
  const struct {
    const char* name;
    const char* hint;
    Qt::ArrowType arrow;
    const char* text;
  } moves[] = {{"RecordFirst", "First record", Qt::NoArrow, "|<"},
               {"RecordPrior", "Previous record", Qt::LeftArrow, ""},
               {"RecordNext", "Next record", Qt::RightArrow, ""},
               {"RecordLast", "Last record", Qt::NoArrow, ">|"}};
  // Index i goes to moveRecord, so the order of moves fixes the mapping 0 first, 1 prior, 2 next
  // and 3 last.
  for (int i = 0; i < 4; ++i) {
    auto* b = new QToolButton(recordBox);
    b->setObjectName(QString::fromLatin1(moves[i].name));
    b->setToolTip(QString::fromLatin1(moves[i].hint));
    b->setAccessibleName(QString::fromLatin1(moves[i].hint));
    b->setWhatsThis(QStringLiteral("Shows another address record on the envelope."));
    if (moves[i].arrow != Qt::NoArrow) {
      b->setArrowType(moves[i].arrow);
    } else {
      b->setText(QString::fromLatin1(moves[i].text));
    }
    connect(b, &QToolButton::clicked, this, [this, i] { moveRecord(i); });
    navigator->addWidget(b);
  }
  navigator->addStretch();
  auto* recordLayout = new QVBoxLayout(recordBox);
  recordLayout->addLayout(recordForm);
  recordLayout->addLayout(navigator);

  // What to print.
  whatToPrint_ = new QGroupBox(QStringLiteral("What to Print"), this);
  whatToPrint_->setObjectName(QStringLiteral("WhatToPrint"));
  whatToPrint_->setWhatsThis(
      QStringLiteral("Which records get an envelope: all of them, those the filter shows, or "
                     "only the record on screen."));
  auto* what = new QVBoxLayout(whatToPrint_);
  rbQAll_ = new QRadioButton(QStringLiteral("All records"), whatToPrint_);
  rbQAll_->setObjectName(QStringLiteral("rbQAll"));
  rbQAll_->setWhatsThis(QStringLiteral("Prints an envelope for every record of the file."));
  rbQFilter_ = new QRadioButton(QStringLiteral("Records matching filter"), whatToPrint_);
  rbQFilter_->setObjectName(QStringLiteral("rbQFilter"));
  rbQFilter_->setWhatsThis(QStringLiteral("Prints an envelope for each record the filter shows."));
  rbQCurrent_ = new QRadioButton(QStringLiteral("Only current record"), whatToPrint_);
  rbQCurrent_->setObjectName(QStringLiteral("rbQCurrent"));
  rbQCurrent_->setWhatsThis(QStringLiteral("Prints one envelope, for the record shown."));
  startFromCurrent_ = new QCheckBox(QStringLiteral("Start from current record"), whatToPrint_);
  startFromCurrent_->setObjectName(QStringLiteral("cbStartFromCurrent"));
  startFromCurrent_->setWhatsThis(QStringLiteral("Begins with the record shown."));
  for (QWidget* w :
       std::initializer_list<QWidget*>{rbQAll_, rbQFilter_, rbQCurrent_, startFromCurrent_}) {
    what->addWidget(w);
  }
  // The current record is the default, and the filter choice is disabled unless the context says a
  // filter exists.
  rbQCurrent_->setChecked(true);
  rbQFilter_->setEnabled(context_.filterAvailable);
  // SetEnvelopeButtons hides this box when there is no design, and keeping its size stops the
  // layout from shifting.
  QSizePolicy keep = whatToPrint_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  whatToPrint_->setSizePolicy(keep);

  // The commands.
  auto* commands = new QVBoxLayout;
  newButton_ = platform::pushButton(this, "NewButton", "&New", "Creates a new envelope design.");
  modifyButton_ = platform::pushButton(this, "ModifyButton", "&Modify",
                                       "Opens the selected design in the designer.");
  deleteButton_ =
      platform::pushButton(this, "DeleteButton", "&Delete", "Deletes the selected design.");
  cloneButton_ = platform::pushButton(this, "CloneButton", "C&lone", "Copies the selected design.");
  printButton_ = platform::pushButton(this, "PrintButton", "&Print",
                                      "Prints envelopes with the selected design.");
  previewButton_ = platform::pushButton(this, "PreviewButton", "Pre&view",
                                        "Shows the envelopes on screen before printing.");
  auto* setupButton =
      platform::pushButton(this, "PrinterSetupButton", "Printer &Setup",
                           "Chooses the printer's paper and orientation for envelopes.");
  auto* calibrate =
      platform::pushButton(this, "CalibrationButton", "Printer &Calibration...",
                           "Corrects a printer that prints a little off place or off size.");
  auto* okButton = platform::pushButton(this, "OkButton", "&Ok", "Closes this window.");
  for (QPushButton* b : {newButton_, modifyButton_, deleteButton_, cloneButton_, printButton_,
                         previewButton_, setupButton, calibrate, okButton}) {
    commands->addWidget(b);
  }
  const platform::HelpButtons help =
      platform::makeHelpButtons(this, context_.help, kEnvelopeScreenHelpContext,
                                QStringLiteral("Opens help on printing envelopes."));
  commands->addWidget(help.help);
  commands->addWidget(help.mouseHelp);
  commands->addStretch();

  auto* left = new QVBoxLayout;
  left->addLayout(listBox, 1);
  auto* lower = new QHBoxLayout;
  lower->addWidget(recordBox);
  lower->addWidget(whatToPrint_);
  auto* middle = new QVBoxLayout;
  middle->addWidget(displayArea, 1);
  middle->addLayout(lower);
  // The list and the picture column share the width in a ratio of 1 to 2, and the command column
  // keeps its natural width.
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(middle, 2);
  layout->addLayout(commands);

  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    // The row is -1 while the list is cleared or empty, and nothing is selected then.
    if (row < 0) return;
    // The Qt::UserRole value of each item, read as unsigned, picks the envelope record; the
    // definition and the picture then follow it.
    context_.envelopes->goTo(list_->item(row)->data(Qt::UserRole).toUInt());
    ReadEnvelopeSetup();
    ShowDisplayEnvelope();
  });
  connect(newButton_, &QPushButton::clicked, this, &TQPEnvelopes::newClick);
  connect(modifyButton_, &QPushButton::clicked, this, &TQPEnvelopes::modifyClick);
  connect(deleteButton_, &QPushButton::clicked, this, &TQPEnvelopes::deleteClick);
  connect(cloneButton_, &QPushButton::clicked, this, &TQPEnvelopes::cloneClick);
  connect(printButton_, &QPushButton::clicked, this, &TQPEnvelopes::printClick);
  connect(previewButton_, &QPushButton::clicked, this, &TQPEnvelopes::previewClick);
  connect(setupButton, &QPushButton::clicked, this, &TQPEnvelopes::printerSetupClick);
  connect(calibrate, &QPushButton::clicked, this, [this] {
    printing::PrinterCalibrationDialog dialog(context_.services, context_.help, this);
    data::centerForm(&dialog, this);
    dialog.exec();
  });
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

  // The picture is not drawn here, because activated_ is still false until firstActivation.
  printing::fillDesignList(list_, *context_.envelopes);
  SetEnvelopeButtons();
  showRecord();
}

// Qt deletes child widgets in QWidget's destructor, after members such as displayDesign_ are
// already gone; deleting the panel here ends it while its design still exists.
TQPEnvelopes::~TQPEnvelopes() {
  // The display shows its design, which goes first.
  delete display_;
}

void TQPEnvelopes::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // shown_ makes the first-activation work run on the first show only.
  if (shown_) return;
  shown_ = true;
  // Once the window is on screen, so that it shows while the printer's
  // settings are read.
  QTimer::singleShot(0, this, &TQPEnvelopes::firstActivation);
}

void TQPEnvelopes::firstActivation() {
  // activated_ must be set before ShowDisplayEnvelope, or it returns without drawing.
  activated_ = true;
  SetEnvelopeButtons();
  // The stored printer preferences are applied to canvas_, and their feed becomes feed_.
  feed_ = loadEnvelopePreferences(data::Settings(context_.services.settingsPath), *canvas_);
  ReadEnvelopeSetup();
  ShowDisplayEnvelope();
}

// Refilling can change the selected row, so the definition is read again.
void TQPEnvelopes::reloadList() {
  printing::fillDesignList(list_, *context_.envelopes);
  ReadEnvelopeSetup();
}

void TQPEnvelopes::SetEnvelopeButtons() {
  // With no designs, even the list itself is disabled, and the record choice is hidden.
  const bool any = list_->count() > 0 && designs_->hasRow();
  for (QWidget* w : std::initializer_list<QWidget*>{modifyButton_, cloneButton_, printButton_,
                                                    previewButton_, deleteButton_, list_}) {
    w->setEnabled(any);
  }
  whatToPrint_->setVisible(any);
}

void TQPEnvelopes::ReadEnvelopeSetup() {
  working_ = designs_->read();
}

void TQPEnvelopes::ShowDisplayEnvelope() {
  // Until the first activation there is no picture to draw.
  if (!activated_) return;
  display_->hide();
  // Clearing first means a design whose file is missing shows as a blank envelope.
  displayDesign_->clear();
  const QString path = designs_->files().existingFile(working_.binary);
  if (designs_->hasRow() && !path.isEmpty()) display_->LoadFromFile(path, working_.description);
  const int ppi = layout::screenPixelsPerInch();
  // A size of zero or less is treated as zero.
  const double w = working_.width() > 0 ? working_.width() : 0;
  const double h = working_.height() > 0 ? working_.height() : 0;
  displayDesign_->setSize(layout::designPixels(w, h, ppi));
  display_->RefreshData();
  // Example: a 9.5 × 4.125 inch envelope at 96 pixels per inch gives lround(273.6) = 274 by
  // lround(118.8) = 119 pixels.
  display_->setFixedSize(int(std::lround(ppi * w * kDisplayZoom)),
                         int(std::lround(ppi * h * kDisplayZoom)));
  display_->setVisible(designs_->hasRow());
  display_->update();
}

void TQPEnvelopes::showRecord() {
  data::RecordCursor* c = context_.address ? context_.address->cursor() : nullptr;
  const char* const fields[4] = {"FNAME", "LNAME", "ORG", "CITY"};
  for (int i = 0; i < 4; ++i) {
    // Each label is emptied when there is no cursor or when it is closed, at its end or without a
    // record.
    const bool has = c && c->isOpen() && !c->eof() && c->hasRecord();
    recordTexts_[i]->setText(has ? c->text(QString::fromLatin1(fields[i])) : QString());
  }
}

void TQPEnvelopes::moveRecord(int which) {
  data::RecordCursor* c = context_.address ? context_.address->cursor() : nullptr;
  if (!c || !c->isOpen()) return;
  switch (which) {
    case 0:
      c->first();
      break;
    case 1:
      // Stepping before the first record or past the last is pulled back, so the cursor always
      // rests on a record.
      c->prior();
      if (c->bof()) c->first();
      break;
    case 2:
      c->next();
      if (c->eof()) c->last();
      break;
    default:
      c->last();
      break;
  }
  showRecord();
  // The address fields on the picture are re-read for the new record.
  display_->RefreshData();
  display_->update();
}

PrinterFrame TQPEnvelopes::printerFrame() const {
  const int ppi = layout::screenPixelsPerInch();
  // Inches are truncated to whole pixels; for example 0.13 inch at 96 pixels per inch gives
  // int(12.48) = 12.
  auto px = [ppi](double inches) { return int(inches * ppi); };
  PrinterFrame f;
  f.left = px(canvas_->unprintableLeft());
  f.top = px(canvas_->unprintableTop());
  f.right = px(canvas_->unprintableRight());
  f.bottom = px(canvas_->unprintableBottom());
  f.sheetHeight = px(canvas_->pageHeightInches());
  f.sheetWidth = px(canvas_->pageWidthInches());
  return f;
}

bool TQPEnvelopes::design(EnvelopeDefinition& def, const QString& path, bool isNew,
                          QWidget* parent) {
  // The settings object lives through the designEnvelope call, which gets its address in the
  // context.
  data::Settings settings(context_.services.settingsPath);
  EnvelopeDesignContext c;
  c.cursor = context_.address ? context_.address->cursor() : nullptr;
  c.engine = context_.address;
  c.settings = &settings;
  c.ui = context_.services.ui;
  c.help = context_.help;
  c.programFolder = context_.programFolder;
  c.mainWindow = context_.services.mainWindow;
  // The designer gets the printer's frame so it can draw the unprintable border.
  c.printerFrame = printerFrame();
  return designEnvelope(c, def, path, isNew, parent);
}

void TQPEnvelopes::newClick() {
  designs_->newDesign(working_, this);
  reloadList();
  SetEnvelopeButtons();
  ShowDisplayEnvelope();
}

void TQPEnvelopes::modifyClick() {
  designs_->modify(this);
  reloadList();
  SetEnvelopeButtons();
  ShowDisplayEnvelope();
}

void TQPEnvelopes::deleteClick() {
  designs_->remove();
  QCoreApplication::processEvents();
  reloadList();
  SetEnvelopeButtons();
  ShowDisplayEnvelope();
}

void TQPEnvelopes::cloneClick() {
  designs_->clone();
  reloadList();
  SetEnvelopeButtons();
  ShowDisplayEnvelope();
}

void TQPEnvelopes::printClick() {
  DoPrint(false);
}

void TQPEnvelopes::previewClick() {
  DoPrint(true);
}

void TQPEnvelopes::printerSetupClick() {
  canvas_->showPrinterSetupDialog();
  canvas_->refreshPrinter();
  QCoreApplication::processEvents();
  // The feed is read back from the settings file and saved together with the printer choices just
  // made; a failed save is only reported.
  data::Settings settings(context_.services.settingsPath);
  feed_ = readEnvelopeFeed(settings);
  if (!saveEnvelopePreferences(settings, *canvas_, feed_))
    context_.services.ui->infoBox(settings.lastError());
}

printing::RecordScope TQPEnvelopes::scope() const {
  // When neither the all-records nor the filter choice is checked, the scope is the current
  // record.
  if (rbQAll_->isChecked()) return printing::RecordScope::AllRecords;
  if (rbQFilter_->isChecked()) return printing::RecordScope::MatchingFilter;
  return printing::RecordScope::CurrentRecord;
}

void TQPEnvelopes::DoPrint(bool preview) {
  if (!designs_->hasRow()) return;
  // The definition is read again so that the request uses the row selected now.
  ReadEnvelopeSetup();
  EnvelopePrintHooks hooks = context_.printHooks;
  if (!hooks.prePrint) {
    // The default pre-print step is the "Envelope Print" dialog, parented and centered on this
    // window.
    hooks.prePrint = [this](platform::PrintCanvas& canvas, EnvelopeFeed* feed, int code) {
      return envelopePrePrint(canvas, feed, code, context_.help, this);
    };
  }
  printing::PrintServices services = context_.services;
  // This copy of the services parents the job's status and preview windows to this window.
  services.mainWindow = this;
  services.help = context_.help;
  // A fresh job is built on every call, and its end, status line and feed are copied out before it
  // goes.
  EnvelopePrintJob job(*printDesign_, *context_.address, *context_.services.ui, services,
                       context_.programFolder, *canvas_, hooks);
  EnvelopePrintRequest request;
  request.definition = working_;
  request.preview = preview;
  request.scope = scope();
  request.fromCurrent = startFromCurrent_->isChecked();
  lastEnd_ = job.DoPrint(request);
  endLine_ = job.endLine();
  feed_ = job.feed();
  // After the run the record labels and the picture are refreshed from the cursor.
  showRecord();
  display_->RefreshData();
  display_->update();
}

}  // namespace envelopes
