/*
 * Shows one envelope design for editing in a modal dialog: a TEnvelopePanel inside a scroll area
 * draws the design at its zoom, and the tool buttons, toggles, zoom, record and size controls
 * around it change the panel's state or the design. The panel reports drops and changes through
 * its two handlers, and the dialog's event filter also receives its keys and mouse moves. The
 * envelope size is applied on the first show, and the Save button stays hidden until the user
 * changes something. designEnvelope loads a layout file into the panel, runs the dialog and, on
 * Save, writes the file through saveDesign before copying the description and size back.
 */
#include "envelopes/envelope_design_screen.h"

#include <QButtonGroup>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/placement.h"
#include "data/record_cursor.h"
#include "envelopes/envelope_dialogs.h"
#include "envelopes/envelope_sizes.h"
#include "layout/design_screen_rules.h"
#include "platform/help_buttons.h"
#include "platform/ui.h"
#include "platform/window_buttons.h"

namespace envelopes {

float envelopeZoomUp(float zoom) {
  // The test is done in double while the steps are float: from 1.0, four steps up reach about
  // 1.4000001, which is above 1.4 as a double, so a fifth step is refused and the display stops at
  // 140%.
  return double(zoom) <= 1.4 ? zoom + 0.1f : zoom;
}

float envelopeZoomDown(float zoom) {
  // Going down, the fourth step from 1.0 gives about 0.5999999, which is below 0.6, so no further
  // step is taken and the display stops at 60%.
  return double(zoom) >= 0.6 ? zoom - 0.1f : zoom;
}

namespace {

using platform::pushButton;

// One tool button: its object name, caption, tooltip hint, the panel state it selects and its
// What's This text.
struct Tool {
  const char* name;
  const char* text;
  const char* hint;
  TLPanelState state;
  const char* whatsThis;
};

// The order here is the order of the tool row; buildTools expects an entry with psPointing in this
// table to serve as the selection tool.
constexpr Tool kTools[] = {
    {"SelectionTool", "Select", "Selection tool", TLPanelState::psPointing,
     "Selects, moves and sizes the objects of the design."},
    {"TextTool", "Text", "Text tool", TLPanelState::psLabel,
     "Draw a box on the envelope to place a line of fixed text."},
    {"DataFieldTool", "Field", "Database Field tool", TLPanelState::psDataLabel,
     "Draw a box on the envelope to place a field of the address record."},
    {"MultiLineTool", "Lines", "Multi-line text tool", TLPanelState::psMultiLineLabel,
     "Draw a box on the envelope to place several lines of fixed text, such as a return "
     "address."},
    {"AddressTool", "Address", "Database Mailing Address tool", TLPanelState::psAddressLabel,
     "Draw a box on the envelope to place the record's whole mailing address."},
    {"RectangleTool", "Rect", "Rectangle tool", TLPanelState::psRectangle,
     "Draw a rectangle on the envelope."},
    {"EllipseTool", "Ellipse", "Ellipse tool", TLPanelState::psEllipse,
     "Draw an ellipse on the envelope."},
    {"RoundRectangleTool", "RRect", "Round Rectangle tool", TLPanelState::psRoundRectangle,
     "Draw a rectangle with rounded corners on the envelope."},
    {"LineTool", "Line", "Line Tool", TLPanelState::psLine, "Draw a line on the envelope."},
    {"ClipArtTool", "Clip Art", "Clip Art Tool", TLPanelState::psImage,
     "Draw a box on the envelope to place a picture."},
    {"PostnetTool", "Postnet", "Postnet Barcode tool", TLPanelState::psPostNetBarCode,
     "Draw a box on the envelope to place the POSTNET barcode of the record's ZIP code, "
     "best in the barcode clear zone or under the address."},
    {"FIMTool", "FIM", "FIM Barcode tool", TLPanelState::psFIMBarCode,
     "Draw a box on the envelope to place a Facing Identification Mark; it belongs in the FIM "
     "area at the top edge. Right-click it to choose its type."},
    {"ImbTool", "Intelligent Mail barcode", "Intelligent Mail barcode tool",
     TLPanelState::psIMBarCode,
     "Click on the envelope to place the Intelligent Mail barcode of the record's ZIP code, "
     "with your mailer ID and a serial number for every envelope; it belongs under the address "
     "or in the barcode clear zone."},
    {"BarcodeTool", "Barcode", "Barcode tool", TLPanelState::psBarCode2D,
     "Draw a box on the envelope to place a QR Code, Data Matrix or Code 128 of a field of the "
     "record or of a fixed text."},
};

// Screen readers name each tool by its hint.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                        const QString& whatsThis, bool checkable) {
  // The platform helper builds the button; only the accessible name is added here.
  QToolButton* b = platform::toolButton(parent, name, text, hint, whatsThis, checkable);
  b->setAccessibleName(hint);
  return b;
}

}  // namespace

TEnvelopeDesignScreen::TEnvelopeDesignScreen(const EnvelopeDesignContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName("TEnvelopeDesignScreen");
  setWindowTitle("Envelope Design Screen");
  setWhatsThis("Lays out what is printed on every envelope of the design.");
  setSizeGripEnabled(true);

  // Without a program folder the clipboard path stays empty rather than pointing at a file in the
  // working directory.
  const QString clipboard = context_.programFolder.isEmpty()
                                ? QString()
                                : QDir(context_.programFolder).filePath("Clipbrd.tmp");
  // The record cursor and engine are attached to the design before the panel is built on it, so
  // the panel can show field values from the first paint.
  design_.DataSet = context_.cursor;
  design_.EngineTable = context_.engine;
  panel_ = new TEnvelopePanel(design_, context_.ui, clipboard);
  panel_->setObjectName("EnvelopePanel");
  panel_->setWhatsThis(
      "The envelope at its real size when the zoom shows 100%. Place objects with the tools; "
      "right-click for the commands.");
  panel_->setHelp(context_.help);
  // The barcode dialogs start from the mailer ID and service type used last.
  panel_->setSettings(context_.settings);
  panel_->setGridSize(layout::TGridSize::gs4x4);
  panel_->printerFrame = context_.printerFrame;
  // After an object is dropped, the tool row returns to Select, so every new object needs its tool
  // chosen again.
  panel_->DroppedObjectEvent = [this](const QRect&) { backToSelection(); };
  // Any change the panel reports may reveal Save, though designChanged ignores changes made before
  // the first show or while busy_ is set.
  panel_->LabelChangedEvent = [this] { designChanged(); };
  // The filter lets this dialog scroll, zoom and track the mouse while the panel has focus.
  panel_->installEventFilter(this);
  area_ = new QScrollArea(this);
  area_->setObjectName("DesignArea");
  area_->setWhatsThis("The design; Page Up, Page Down, Home and End scroll it.");
  area_->setWidget(panel_);
  area_->setAlignment(Qt::AlignCenter);
  area_->setBackgroundRole(QPalette::Dark);

  auto* toolBar = new QWidget(this);
  toolBar->setObjectName("ToolBar");
  toolBar->setWhatsThis("The tools and switches of the design.");
  buildTools(toolBar);

  auto* changeSize = pushButton(this, "ChangeSizeButton", "Change Size",
                                "Chooses another envelope size; objects past the new edges are "
                                "moved inside.");
  connect(changeSize, &QPushButton::clicked, this, &TEnvelopeDesignScreen::ChangeSizeClick);
  fontButton_ =
      pushButton(this, "DefaultFontButton", layout::defaultFontCaption(panel_->surfaceFont),
                 "The font new text objects take; click to choose another one.");
  connect(fontButton_, &QPushButton::clicked, this, &TEnvelopeDesignScreen::chooseDefaultFont);
  auto* zoomDownButton = toolButton(this, "ZoomDownButton", QString(), "Zoom out",
                                    "Shows the design smaller, down to 60% (keypad minus).", false);
  zoomDownButton->setArrowType(Qt::DownArrow);
  auto* zoomUpButton = toolButton(this, "ZoomUpButton", QString(), "Zoom in",
                                  "Shows the design larger, up to 140% (keypad plus).", false);
  zoomUpButton->setArrowType(Qt::UpArrow);
  connect(zoomUpButton, &QToolButton::clicked, this, &TEnvelopeDesignScreen::zoomIn);
  connect(zoomDownButton, &QToolButton::clicked, this, &TEnvelopeDesignScreen::zoomOut);
  zoomLabel_ = new QLabel(layout::zoomCaption(1.0f), this);
  zoomLabel_->setObjectName("ZoomLabel");
  zoomLabel_->setWhatsThis("How large the design is shown.");
  left_ = new QLabel("Left:", this);
  left_->setObjectName("LeftLabel");
  left_->setWhatsThis(
      "Inches from the envelope's left edge to the mouse, or to the selection when there is one.");
  top_ = new QLabel("Top:", this);
  top_->setObjectName("TopLabel");
  top_->setWhatsThis(
      "Inches from the envelope's top edge to the mouse, or to the selection when there is one.");
  left_->setMinimumWidth(80);
  top_->setMinimumWidth(80);

  description_ = new QLineEdit(this);
  description_->setObjectName("DescriptionEdit");
  // The edit accepts 60 characters, but SaveButtonClick keeps only the first 50.
  description_->setMaxLength(60);
  description_->setWhatsThis(
      "The name of the design in the list of envelope designs (50 characters are kept).");
  connect(description_, &QLineEdit::textEdited, this, [this] { designChanged(); });
  sizeCaption_ = new QLabel(this);
  sizeCaption_->setObjectName("SizeCaption");
  sizeCaption_->setWhatsThis("The envelope size of the design.");

  auto* recordBar = new QHBoxLayout;
  const struct {
    const char* name;
    const char* hint;
    Qt::ArrowType arrow;
    const char* text;
  } moves[] = {{"FirstButton", "First record", Qt::NoArrow, "|<"},
               {"PriorButton", "Previous record", Qt::LeftArrow, ""},
               {"NextButton", "Next record", Qt::RightArrow, ""},
               {"LastButton", "Last record", Qt::NoArrow, ">|"}};
  // Each button passes its index to moveRecord: 0 first, 1 previous, 2 next, 3 last.
  for (int i = 0; i < 4; ++i) {
    auto* b = toolButton(this, moves[i].name, moves[i].text, moves[i].hint,
                         "Shows the design with another address record.", false);
    if (moves[i].arrow != Qt::NoArrow) b->setArrowType(moves[i].arrow);
    connect(b, &QToolButton::clicked, this, [this, i] { moveRecord(i); });
    recordBar->addWidget(b);
  }

  saveButton_ = pushButton(this, "SaveButton", "Save", "Keeps the design and closes the window.");
  // Hidden until designChanged or ChangeSizeClick shows it, so an untouched design can only be
  // cancelled.
  saveButton_->hide();
  connect(saveButton_, &QPushButton::clicked, this, &TEnvelopeDesignScreen::SaveButtonClick);
  auto* cancel = pushButton(this, "CancelButton", "Cancel",
                            "Closes the window; the design stays as it was last saved.");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  const platform::HelpButtons helpButtons =
      platform::makeHelpButtons(this, context_.help, kEnvelopeDesignHelpContext,
                                "Opens the help page about designing envelopes.");

  auto* settingsRow = new QHBoxLayout;
  settingsRow->addWidget(changeSize);
  settingsRow->addWidget(fontButton_);
  settingsRow->addSpacing(12);
  settingsRow->addWidget(zoomDownButton);
  settingsRow->addWidget(zoomLabel_);
  settingsRow->addWidget(zoomUpButton);
  settingsRow->addSpacing(12);
  settingsRow->addWidget(left_);
  settingsRow->addWidget(top_);
  settingsRow->addStretch();
  auto* descriptionRow = new QHBoxLayout;
  descriptionRow->addWidget(new QLabel("Description:", this));
  descriptionRow->addWidget(description_, 1);
  descriptionRow->addWidget(sizeCaption_);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(helpButtons.mouseHelp);
  bottom->addLayout(recordBar);
  bottom->addStretch();
  bottom->addWidget(saveButton_);
  bottom->addWidget(cancel);
  bottom->addWidget(helpButtons.help);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(toolBar);
  layout->addLayout(settingsRow);
  layout->addLayout(descriptionRow);
  layout->addWidget(area_, 1);
  layout->addLayout(bottom);
  // Room for a #10 envelope at 100% and every tool's caption.
  resize(sizeHint().expandedTo(QSize(980, 620)));
}

// Runs before QDialog's destructor deletes the child widgets.
TEnvelopeDesignScreen::~TEnvelopeDesignScreen() {
  // The surface's handlers point back here, and it shows the design, which
  // goes before the window's children do.
  panel_->DroppedObjectEvent = nullptr;
  panel_->LabelChangedEvent = nullptr;
  panel_->removeEventFilter(this);
  delete panel_;
}

void TEnvelopeDesignScreen::buildTools(QWidget* bar) {
  // The tools on one row, the switches on the next: on one row they would
  // make the window wider than a 1024-pixel screen.
  auto* rows = new QVBoxLayout(bar);
  rows->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  rows->addLayout(row);
  // An exclusive group lets only one tool be checked; clicking a tool sets the panel state through
  // toolClicked.
  tools_ = new QButtonGroup(this);
  tools_->setExclusive(true);
  for (const Tool& t : kTools) {
    auto* b = toolButton(bar, t.name, t.text, t.hint, t.whatsThis, true);
    tools_->addButton(b);
    row->addWidget(b);
    const TLPanelState state = t.state;
    connect(b, &QToolButton::clicked, this, [this, state] { toolClicked(state); });
    // The last psPointing entry becomes selectionTool_; kTools has exactly one, so the setChecked
    // call below has a button to work on.
    if (state == TLPanelState::psPointing) selectionTool_ = b;
  }
  selectionTool_->setChecked(true);
  row->addStretch();
  row = new QHBoxLayout;
  rows->addLayout(row);
  auto* grid = toolButton(bar, "ShowGridButton", "Grid", "Show grid",
                          "Shows a dot every 4 pixels over the envelope.", true);
  auto* snap = toolButton(bar, "SnapButton", "Snap", "Snap to Grid",
                          "Moves and sizes objects by steps of 4 pixels when dragged.", true);
  auto* names =
      toolButton(bar, "FieldNamesButton", "Names", "Toggle display of field names or field values",
                 "Shows the names of the fields instead of the record's values.", true);
  auto* margins = toolButton(
      bar, "ShowPrinterMarginsButton", "Margins",
      "Show the printer's unprintable areas (shown as a red dotted line)",
      "Outlines in red dots where the printer can print on its sheet; nothing outside the line "
      "is printed.",
      true);
  auto* usps = toolButton(bar, "USPSTemplate", "USPS", "Show USPS Automation Template",
                          "Shows the zones where the post office's machines look for the return "
                          "address, the address, the barcode and the FIM. Not printed.",
                          true);
  // The Snap button starts out matching the panel's snap setting, while the other toggles start
  // out unchecked.
  snap->setChecked(panel_->snapToGrid());
  for (QToolButton* b : {grid, snap, names, margins, usps}) row->addWidget(b);
  row->addStretch();
  connect(grid, &QToolButton::toggled, this, [this](bool on) {
    panel_->ShowGrid = on;
    panel_->update();
  });
  connect(snap, &QToolButton::toggled, this, [this](bool on) { panel_->setSnapToGrid(on); });
  connect(names, &QToolButton::toggled, this, [this](bool down) {
    // When the Names button is down, field names are shown instead of values, so DisplayDataValues
    // takes the opposite of its state.
    design_.DisplayDataValues = !down;
    panel_->RefreshData();
  });
  connect(margins, &QToolButton::toggled, this, [this](bool on) {
    panel_->ShowPrinterFrame = on;
    panel_->update();
  });
  connect(usps, &QToolButton::toggled, this, [this](bool on) {
    panel_->ShowUSPSTemplate = on;
    panel_->update();
  });
}

// Only the definition and captions are stored here; the panel is resized on the first show, in
// firstActivation.
void TEnvelopeDesignScreen::setDesign(const EnvelopeDefinition& def, bool isNew) {
  def_ = def;
  new_ = isNew;
  description_->setText(def.description);
  showSizeCaption();
}

void TEnvelopeDesignScreen::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Later shows, such as after minimising, must neither restore the placement nor resize the
  // design again.
  if (activated_) return;
  activated_ = true;
  firstActivation();
}

void TEnvelopeDesignScreen::firstActivation() {
  // busy_ keeps the resize and repaint below from counting as user edits.
  busy_ = true;
  if (context_.settings) data::restoreFormPlacement(this, *context_.settings, context_.mainWindow);
  setEnvelopeSize();
  panel_->update();
  // Hidden again in case anything above showed it.
  saveButton_->hide();
  busy_ = false;
}

void TEnvelopeDesignScreen::designChanged() {
  // Changes reported during construction, loading or the first activation, and those made while
  // zooming, leave Save as it is.
  if (!activated_ || busy_) return;
  saveButton_->show();
}

void TEnvelopeDesignScreen::toolClicked(TLPanelState state) {
  panel_->setPanelState(state);
}

void TEnvelopeDesignScreen::backToSelection() {
  panel_->setPanelState(TLPanelState::psPointing);
  selectionTool_->setChecked(true);
}

void TEnvelopeDesignScreen::setEnvelopeSize() {
  // The design's size is the envelope's at zoom 1; the surface shows it at
  // its zoom.
  const double w = def_.width() > 0 ? def_.width() : envelopeWidth(kDefaultEnvelopeCode);
  const double h = def_.height() > 0 ? def_.height() : envelopeHeight(kDefaultEnvelopeCode);
  const QSize size = layout::designPixels(w, h, layout::screenPixelsPerInch());
  // Resizing only when the pixel size differs avoids an extra repaint when the size stays the
  // same.
  if (size != design_.size()) {
    design_.setSize(size);
    panel_->update();
  }
}

void TEnvelopeDesignScreen::showSizeCaption() {
  const EnvelopeSize* s = findEnvelopeSize(def_.code);
  // An unknown code leaves the caption empty.
  sizeCaption_->setText(s ? s->entry.trimmed() : QString());
}

void TEnvelopeDesignScreen::ChangeSizeClick() {
  // The choice is made on a copy, so cancelling the size dialog leaves def_ unchanged.
  int code = def_.code;
  if (!chooseEnvelopeSize(&code, context_.help, this)) return;
  def_.code = code;
  setEnvelopeSize();
  showSizeCaption();
  // Objects beyond the new edges are moved back inside before the user sees them.
  panel_->PullObjectsInside();
  // Save keeps the size even when no object had to move.
  saveButton_->show();
}

void TEnvelopeDesignScreen::setZoom(float zoom) {
  // busy_ keeps zooming from counting as a design change.
  busy_ = true;
  // The selection is dropped first, so no handle is left at a position from the old zoom.
  panel_->clearSelection();
  panel_->SetZoom(zoom);
  // The caption is taken from the panel's zoom after SetZoom, not from the value that was asked
  // for.
  zoomLabel_->setText(layout::zoomCaption(panel_->zoom()));
  busy_ = false;
}

void TEnvelopeDesignScreen::zoomIn() {
  setZoom(envelopeZoomUp(panel_->zoom()));
}

void TEnvelopeDesignScreen::zoomOut() {
  setZoom(envelopeZoomDown(panel_->zoom()));
}

void TEnvelopeDesignScreen::chooseDefaultFont() {
  // With no Ui, the font cannot be chosen and the button does nothing.
  if (!context_.ui) return;
  const layout::LayoutFont current = panel_->surfaceFont;
  QFont font(current.name);
  font.setPointSize(current.size);
  font.setBold(current.bold);
  font.setItalic(current.italic);
  QColor color = layout::toQColor(current.color);
  // Cancelling the font dialog keeps the current default font.
  if (!context_.ui->chooseFont(&font, &color)) return;
  const layout::LayoutFont chosen = layout::LayoutFont::fromQFont(font, layout::fromQColor(color));
  // Only objects made from now on take this font; the change does not reveal Save.
  panel_->surfaceFont = chosen;
  fontButton_->setText(layout::defaultFontCaption(chosen));
}

void TEnvelopeDesignScreen::moveRecord(int which) {
  data::RecordCursor* c = context_.cursor;
  // Without an open address file the buttons do nothing.
  if (!c || !c->isOpen()) return;
  switch (which) {
    case 0:
      c->first();
      break;
    case 1:
      c->prior();
      // Going back past the first record leaves the cursor at bof, so it is moved back to the
      // first record.
      if (c->bof()) c->first();
      break;
    case 2:
      c->next();
      // Going forward past the last record works the same way and moves the cursor back to the
      // last record.
      if (c->eof()) c->last();
      break;
    default:
      c->last();
      break;
  }
  // The fields are refilled from the new current record, then the panel is repainted.
  panel_->RefreshData();
  panel_->update();
}

void TEnvelopeDesignScreen::showPosition(QPoint mouse) {
  const int ppi = layout::screenPixelsPerInch();
  const float zoom = panel_->zoom();
  QPoint at = mouse;
  // While something is selected, the read-out shows the top-left of the selection's frame instead
  // of the mouse.
  if (!panel_->handle().selection().empty()) at = panel_->handle().frame().topLeft();
  // positionInches turns panel pixels into inches using the zoom and the screen's pixels per inch.
  left_->setText("Left: " + layout::positionInches(at.x(), zoom, ppi));
  top_->setText("Top: " + layout::positionInches(at.y(), zoom, ppi));
}

bool TEnvelopeDesignScreen::handleKey(QKeyEvent* e) {
  // While the description has focus, these keys go to the line edit, where Home and End move the
  // text cursor.
  if (focusWidget() == description_) return false;
  QScrollBar* bar = area_->verticalScrollBar();
  switch (e->key()) {
    case Qt::Key_PageUp:
      // Page Up and Page Down move the scroll bar by one single step, not by a page.
      bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
      return true;
    case Qt::Key_PageDown:
      bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
      return true;
    case Qt::Key_Home:
      bar->setValue(bar->minimum());
      return true;
    case Qt::Key_End:
      bar->setValue(bar->maximum());
      return true;
    default:
      return false;
  }
}

bool TEnvelopeDesignScreen::handleZoomKey(QKeyEvent* e) {
  // Zoom follows key releases, and only for the keypad's plus and minus keys; the main keyboard's
  // keys are left to the focused widget.
  if (!(e->modifiers() & Qt::KeypadModifier) || focusWidget() == description_) return false;
  if (e->key() == Qt::Key_Plus) {
    zoomIn();
    return true;
  }
  if (e->key() == Qt::Key_Minus) {
    zoomOut();
    return true;
  }
  return false;
}

void TEnvelopeDesignScreen::keyPressEvent(QKeyEvent* e) {
  // Keys that handleKey does not use go on to QDialog, so Escape still closes the window.
  if (handleKey(e)) return;
  QDialog::keyPressEvent(e);
}

void TEnvelopeDesignScreen::keyReleaseEvent(QKeyEvent* e) {
  if (handleZoomKey(e)) return;
  QDialog::keyReleaseEvent(e);
}

// Events from widgets other than the panel pass straight through.
bool TEnvelopeDesignScreen::eventFilter(QObject* watched, QEvent* e) {
  if (watched == panel_) {
    if (e->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(e))) return true;
    if (e->type() == QEvent::KeyRelease && handleZoomKey(static_cast<QKeyEvent*>(e))) return true;
    // A mouse move only updates the read-out and still reaches the panel, so dragging keeps
    // working.
    if (e->type() == QEvent::MouseMove)
      showPosition(static_cast<QMouseEvent*>(e)->position().toPoint());
  }
  return QDialog::eventFilter(watched, e);
}

void TEnvelopeDesignScreen::SaveButtonClick() {
  // Objects outside the envelope are removed before writing, so the saved layout contains only
  // what fits.
  panel_->RemoveObjectsOutside();
  def_.description = description_->text().left(50);
  // With no saveDesign set, Save just accepts; a failed write keeps the window open with the
  // design intact.
  if (saveDesign && !saveDesign()) return;
  accept();
}

void TEnvelopeDesignScreen::done(int result) {
  // The placement is saved on every close, whether the user saves, cancels or presses Escape.
  if (context_.settings) data::saveFormPlacement(this, *context_.settings);
  QDialog::done(result);
}

bool designEnvelope(const EnvelopeDesignContext& context, EnvelopeDefinition& def,
                    const QString& layoutFilePath, bool isNew, QWidget* parent) {
  TEnvelopeDesignScreen screen(context, parent);
  TEnvelopePanel* panel = screen.EnvelopePanel();
  // The panel is emptied first, so a new design, or a layout file that fails to load, starts
  // blank.
  panel->ClearObjects();
  if (!isNew) panel->LoadFromFile(layoutFilePath, def.description);
  // setDesign comes after loading so the description in the edit field is the definition's own.
  screen.setDesign(def, isNew);
  // Fills the data fields with the current record before the first paint.
  panel->RefreshData();
  // The layout file is replaced whole (written aside, then renamed), so a
  // failed write leaves the old design in place.
  screen.saveDesign = [panel, &layoutFilePath] { return panel->SaveToFile(layoutFilePath); };
  if (parent) data::centerForm(&screen, parent);
  if (screen.exec() != QDialog::Accepted) return false;
  // def is copied back only after Save; on Cancel the caller's definition stays as it was.
  def = screen.definition();
  return true;
}

}  // namespace envelopes
