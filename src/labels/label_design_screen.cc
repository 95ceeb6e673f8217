/*
 * Builds and runs the modal window in which one label design is edited. The constructor puts a
 * TGLabelPanel, which draws design_, inside a scroll area, and surrounds it with the tool buttons,
 * the stock, font and zoom controls, the position read-out and the record buttons. The first show
 * runs firstActivation, which sizes the design from def_ (handed in earlier by setDesign), shows
 * the stock caption and art and, for a new design, places the starting address block. Later edits
 * reach designChanged, which reveals Save; the activated_ and activating_ flags keep the window's
 * own setup from counting as an edit. designLabel loads the layout file, points saveDesign at it
 * and, on Accepted, copies the edited definition back.
 */
#include "labels/label_design_screen.h"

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
#include "data/settings.h"
#include "labels/change_label_layout.h"
#include "labels/label_design_rules.h"
#include "labels/stock_art.h"
#include "labels/tool_icons.h"
#include "layout/multiline_objects.h"
#include "layout/text_objects.h"
#include "platform/help_buttons.h"
#include "platform/ui.h"
#include "platform/window_buttons.h"

namespace labels {

using layout::TLPanelState;

namespace {

using platform::pushButton;
using platform::toolButton;

// One entry of the tool row: object name, caption, tooltip, the panel state the button switches
// to, and the What's This text.
struct Tool {
  const char* name;
  const char* text;
  const char* hint;
  TLPanelState state;
  const char* whatsThis;
};

// The buttons appear on the tool bar in this order. buildTools takes the psPointing entry as the
// selection tool and checks it after the loop.
constexpr Tool kTools[] = {
    {"SelectionTool", "Select", "Selection tool", TLPanelState::psPointing,
     "Selects, moves and sizes the objects of the design."},
    {"TextTool", "Text", "Text tool", TLPanelState::psLabel,
     "Draw a box on the label to place a line of fixed text."},
    {"MultiLineTool", "Lines", "Multi-line text tool", TLPanelState::psMultiLineLabel,
     "Draw a box on the label to place several lines of fixed text."},
    {"CounterTool", "123", "Counter tool", TLPanelState::psCounterLabel,
     "Draw a box on the label to place a number that counts up from label to label."},
    {"SymbolTool", "Sym", "Symbol tool", TLPanelState::psSymbolLabel,
     "Draw a box on the label to place a symbol character."},
    {"RectangleTool", "Rect", "Rectangle tool", TLPanelState::psRectangle,
     "Draw a rectangle on the label."},
    {"EllipseTool", "Ellipse", "Ellipse tool", TLPanelState::psEllipse,
     "Draw an ellipse on the label."},
    {"RoundRectangleTool", "RRect", "Round Rectangle tool", TLPanelState::psRoundRectangle,
     "Draw a rectangle with rounded corners on the label."},
    {"LineTool", "Line", "Line Tool", TLPanelState::psLine, "Draw a line on the label."},
    {"ClipArtTool", "Clip Art", "Clip Art Tool", TLPanelState::psImage,
     "Draw a box on the label to place a picture."},
    {"PostnetTool", "Postnet", "Postnet Barcode tool", TLPanelState::psPostNetBarCode,
     "Draw a box on the label to place the POSTNET barcode of the record's ZIP code. The label "
     "must be at least 2.85 inches wide."},
    {"ImbTool", "Intelligent Mail barcode", "Intelligent Mail barcode tool",
     TLPanelState::psIMBarCode,
     "Click on the label to place the Intelligent Mail barcode of the record's ZIP code, with "
     "your mailer ID and a serial number for every piece. The label must be at least 2.93 "
     "inches wide."},
    {"BarcodeTool", "Barcode", "Barcode tool", TLPanelState::psBarCode2D,
     "Draw a box on the label to place a QR Code, Data Matrix or Code 128 of a field of the "
     "record or of a fixed text."},
    {"DataFieldTool", "Field", "Database Field tool", TLPanelState::psDataLabel,
     "Draw a box on the label to place a field of the address record."},
    {"MemoFieldTool", "Memo", "Database Memo Field tool", TLPanelState::psMultiLineDataLabel,
     "Draw a box on the label to place the memo of the address record."},
    {"AddressTool", "Address", "Database Mailing Address tool", TLPanelState::psAddressLabel,
     "Draw a box on the label to place the record's whole mailing address."},
};

// The button shows its picture only; its caption stays for screen readers
// and the tooltip names the tool.
void withIcon(QToolButton* b, const QIcon& icon) {
  b->setIcon(icon);
  b->setIconSize(QSize(24, 24));
  b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // The accessible name copies the tooltip as it stands at this call, so the button must already
  // have its tooltip when withIcon runs.
  b->setAccessibleName(b->toolTip());
}

}  // namespace

// Only builds the window; nothing here reads def_. The stock and description arrive later through
// setDesign and are applied when the window first shows.
TLabelDesignScreen::TLabelDesignScreen(const LabelDesignContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName("TLabelDesignScreen");
  setWindowTitle("Label Design Screen");
  setWhatsThis("Lays out what is printed on every label of the design.");
  setSizeGripEnabled(true);

  // With no program folder the clipboard path stays empty; otherwise it is Clipbrd.tmp in that
  // folder, handed to the panel.
  const QString clipboard = context_.programFolder.isEmpty()
                                ? QString()
                                : QDir(context_.programFolder).filePath("Clipbrd.tmp");
  // The design reads record values through the cursor and engine it is lent; either may be null
  // when the context gives none.
  design_.DataSet = context_.cursor;
  design_.EngineTable = context_.engine;
  panel_ = new layout::TGLabelPanel(design_, context_.ui, clipboard);
  panel_->setObjectName("LabelPanel");
  panel_->setWhatsThis(
      "One label of the stock. Place objects with the tools; right-click for the commands.");
  panel_->setHelp(context_.help);
  panel_->setSettings(context_.settings);
  panel_->setGridSize(layout::TGridSize::gs4x4);
  // Without settings the panel keeps its own default font.
  if (context_.settings) panel_->surfaceFont = readDefaultLabelFont(*context_.settings);
  // Dropping a new object puts the tool row back on the selection tool, so each press of a tool
  // button places one object.
  panel_->DroppedObjectEvent = [this](const QRect&) { backToSelection(); };
  // Every change the panel reports goes through designChanged, which reveals Save once the window
  // has finished its first showing.
  panel_->LabelChangedEvent = [this] { designChanged(); };
  // The filter lets this window see the panel's key presses (scroll and zoom keys) and mouse moves
  // (position read-out) before the panel does.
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

  auto* changeLayout = pushButton(this, "ChangeLayoutButton", "Change Layout",
                                  "Chooses another label stock, from the catalogue or by its "
                                  "measurements.");
  connect(changeLayout, &QPushButton::clicked, this, &TLabelDesignScreen::ChangeLayoutClick);
  // The caption shows the panel's default font, which the settings may already have supplied
  // above.
  fontButton_ = pushButton(this, "DefaultFontButton", defaultFontCaption(panel_->surfaceFont),
                           "The font new text objects take; click to choose another one.");
  connect(fontButton_, &QPushButton::clicked, this, &TLabelDesignScreen::chooseDefaultFont);
  auto* zoomDownButton = toolButton(this, "ZoomDownButton", QString(), "Zoom out",
                                    "Shows the design smaller, down to 50%.", false);
  zoomDownButton->setArrowType(Qt::DownArrow);
  auto* zoomUpButton = toolButton(this, "ZoomUpButton", QString(), "Zoom in",
                                  "Shows the design larger, up to 150%.", false);
  zoomUpButton->setArrowType(Qt::UpArrow);
  connect(zoomUpButton, &QToolButton::clicked, this, &TLabelDesignScreen::zoomIn);
  connect(zoomDownButton, &QToolButton::clicked, this, &TLabelDesignScreen::zoomOut);
  // The caption starts at zoom 1.0; from then on setZoom rewrites it from the panel's own zoom.
  zoomLabel_ = new QLabel(zoomCaption(1.0f), this);
  zoomLabel_->setObjectName("ZoomLabel");
  zoomLabel_->setWhatsThis("How large the design is shown.");
  left_ = new QLabel("Left:", this);
  left_->setObjectName("LeftLabel");
  left_->setWhatsThis(
      "Inches from the label's left edge to the mouse, or to the selection when there is one.");
  top_ = new QLabel("Top:", this);
  top_->setObjectName("TopLabel");
  top_->setWhatsThis(
      "Inches from the label's top edge to the mouse, or to the selection when there is one.");
  // A fixed minimum width keeps the row from shifting as the read-out's digits change.
  left_->setMinimumWidth(80);
  top_->setMinimumWidth(80);

  description_ = new QLineEdit(this);
  description_->setObjectName("DescriptionEdit");
  description_->setMaxLength(60);
  description_->setWhatsThis(
      "The name of the design in the list of label designs (50 "
      "characters are kept).");
  // Only typing counts, because textEdited is not emitted by setText, so setDesign filling in the
  // field does not reveal Save.
  connect(description_, &QLineEdit::textEdited, this, [this] { designChanged(); });
  stockCaption_ = new QLabel(this);
  stockCaption_->setObjectName("StockCaption");
  stockCaption_->setWhatsThis("The label stock of the design.");

  auto* recordBar = new QHBoxLayout;
  // The index of each entry is the argument moveRecord receives: 0 first, 1 prior, 2 next, 3 last.
  const struct {
    const char* name;
    const char* hint;
    Qt::ArrowType arrow;
    const char* text;
  } moves[] = {{"FirstButton", "First record", Qt::NoArrow, "|<"},
               {"PriorButton", "Previous record", Qt::LeftArrow, ""},
               {"NextButton", "Next record", Qt::RightArrow, ""},
               {"LastButton", "Last record", Qt::NoArrow, ">|"}};
  for (int i = 0; i < 4; ++i) {
    auto* b = toolButton(this, moves[i].name, moves[i].text, moves[i].hint,
                         "Shows the design with another address record; the first record "
                         "starts the counters again, the others count one label on.",
                         false);
    // First and Last keep their text captions; only Prior and Next get arrows.
    if (moves[i].arrow != Qt::NoArrow) b->setArrowType(moves[i].arrow);
    connect(b, &QToolButton::clicked, this, [this, i] { moveRecord(i); });
    recordBar->addWidget(b);
  }

  saveButton_ = pushButton(this, "SaveButton", "Save", "Keeps the design and closes the window.");
  // Save stays hidden until a change, a layout change or a new design shows it; Cancel is always
  // available.
  saveButton_->hide();
  connect(saveButton_, &QPushButton::clicked, this, &TLabelDesignScreen::SaveButtonClick);
  auto* cancel = pushButton(this, "CancelButton", "Cancel",
                            "Closes the window; the design stays as it was last saved.");
  // reject passes through done, so the window's placement is saved on Cancel as well.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  const platform::HelpButtons helpButtons = platform::makeHelpButtons(
      this, context_.help, kLabelDesignHelpContext, "Opens the help page about designing labels.");

  auto* settingsRow = new QHBoxLayout;
  settingsRow->addWidget(changeLayout);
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
  layout->addWidget(stockCaption_);
  layout->addWidget(area_, 1);
  layout->addLayout(bottom);
  // Wide enough for every tool button to show its whole caption.
  resize(sizeHint().expandedTo(QSize(760, 520)));
}

// Clearing the handlers first means no callback can reach this half-destroyed window while the
// panel is deleted. Deleting a QObject also takes it out of its parent's children, so the scroll
// area no longer holds it when Qt deletes the remaining children.
TLabelDesignScreen::~TLabelDesignScreen() {
  // The surface's handlers point back here, and it shows the design, which
  // goes before the window's children do.
  panel_->DroppedObjectEvent = nullptr;
  panel_->LabelChangedEvent = nullptr;
  panel_->removeEventFilter(this);
  delete panel_;
}

// Runs in the constructor after panel_ exists, because the snap toggle reads the panel's setting.
void TLabelDesignScreen::buildTools(QWidget* bar) {
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  tools_ = new QButtonGroup(this);
  // Exclusive grouping keeps exactly one tool checked, so checking the selection tool alone is
  // enough to release whichever tool was down.
  tools_->setExclusive(true);
  for (const Tool& t : kTools) {
    auto* b = toolButton(bar, t.name, t.text, t.hint, t.whatsThis, true);
    withIcon(b, toolIcon(t.state));
    tools_->addButton(b);
    row->addWidget(b);
    // The state is copied so each lambda keeps its own value rather than a reference to the loop
    // variable.
    const TLPanelState state = t.state;
    connect(b, &QToolButton::clicked, this, [this, state] { toolClicked(state); });
    if (state == TLPanelState::psPointing) selectionTool_ = b;
  }
  selectionTool_->setChecked(true);
  row->addSpacing(12);
  gridButton_ = toolButton(bar, "ShowGridButton", "Grid", "Show grid",
                           "Shows a dot every 4 pixels over the label.", true);
  snapButton_ = toolButton(bar, "SnapButton", "Snap", "Snap to Grid",
                           "Moves and sizes objects by steps of 4 pixels when dragged.", true);
  artButton_ = toolButton(bar, "ShowArtButton", "Show Art", "Show art",
                          "Shows the stock's printed art behind the design (not printed).", true);
  namesButton_ =
      toolButton(bar, "FieldNamesButton", "Names", "Toggle display of field names or field values",
                 "Shows the names of the fields instead of the record's values.", true);
  withIcon(gridButton_, toggleIcon(ToggleIcon::Grid));
  withIcon(snapButton_, toggleIcon(ToggleIcon::Snap));
  withIcon(artButton_, toggleIcon(ToggleIcon::Art));
  withIcon(namesButton_, toggleIcon(ToggleIcon::FieldNames));
  // The snap toggle is set before it is connected, so this initial setChecked does not call
  // setSnapToGrid back on the panel.
  snapButton_->setChecked(panel_->snapToGrid());
  // Art stays disabled until firstActivation knows whether the stock has art.
  artButton_->setEnabled(false);
  for (QToolButton* b : {gridButton_, snapButton_, artButton_, namesButton_}) row->addWidget(b);
  row->addStretch();
  connect(gridButton_, &QToolButton::toggled, this, [this](bool on) {
    panel_->ShowGrid = on;
    panel_->update();
  });
  connect(snapButton_, &QToolButton::toggled, this, [this](bool on) { panel_->setSnapToGrid(on); });
  connect(artButton_, &QToolButton::toggled, this, [this] { showArt(); });
  // The Names toggle works inverted: while it is down the panel shows field names, so
  // DisplayDataValues is false.
  connect(namesButton_, &QToolButton::toggled, this, [this](bool down) {
    design_.DisplayDataValues = !down;
    panel_->RefreshData();
  });
}

// Must be called before the window is shown, because def_ and new_ are only applied by
// firstActivation at the first show.
void TLabelDesignScreen::setDesign(const LabelDefinition& def, bool isNew) {
  def_ = def;
  new_ = isNew;
  description_->setText(def.description);
}

void TLabelDesignScreen::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Later shows, for example after the window is restored, must not repeat the setup, which would
  // add a second address block to a new design.
  if (activated_) return;
  activated_ = true;
  firstActivation();
}

// activating_ silences designChanged while the stored size, art and starting block are applied, so
// opening an existing design does not reveal Save by itself.
void TLabelDesignScreen::firstActivation() {
  activating_ = true;
  if (context_.settings) data::restoreFormPlacement(this, *context_.settings, context_.mainWindow);
  setLabelSize();
  showStockCaption();
  // The art toggle is enabled only when the stock names art, and then starts pressed, so available
  // art shows by default.
  artButton_->setEnabled(!def_.art.trimmed().isEmpty());
  artButton_->setChecked(artButton_->isEnabled());
  showArt();
  // A new design gets its address block in the default font, goes back to the selection tool and
  // has everything selected, ready to be moved as one.
  if (new_) {
    panel_->setPanelState(TLPanelState::psAddressLabel);
    addStartingAddressBlock(design_, panel_->surfaceFont);
    panel_->update();
    backToSelection();
    panel_->SelectAll();
  }
  activating_ = false;
  if (new_) {
    // A new design is worth keeping as it starts.
    saveButton_->show();
    if (context_.ui) context_.ui->infoBox(kNewLabelMessage);
  }
}

// Ignored until the first show has finished; once shown, Save stays visible until the window
// closes.
void TLabelDesignScreen::designChanged() {
  if (!activated_ || activating_) return;
  saveButton_->show();
}

void TLabelDesignScreen::toolClicked(TLPanelState state) {
  // The two barcode tools are refused on a label too narrow for them. The user is told, and the
  // row is reset to the selection tool because the clicked button is already checked.
  if (state == TLPanelState::psPostNetBarCode && !wideEnoughForPostnet(def_.labelWidth)) {
    if (context_.ui) context_.ui->infoBox(kPostnetToolRefused);
    backToSelection();
    return;
  }
  if (state == TLPanelState::psIMBarCode && !wideEnoughForImb(def_.labelWidth)) {
    if (context_.ui) context_.ui->infoBox(kImbToolRefused);
    backToSelection();
    return;
  }
  panel_->setPanelState(state);
}

void TLabelDesignScreen::backToSelection() {
  panel_->setPanelState(TLPanelState::psPointing);
  selectionTool_->setChecked(true);
}

// The pixel size comes from the label's inches and the screen's pixels per inch. The design is
// resized, and counted as changed, only when the size or shape really differs.
void TLabelDesignScreen::setLabelSize() {
  // The design's size is the label's at zoom 1; the surface shows it at its
  // zoom.
  const QSize size = labelPixels(def_.labelWidth, def_.labelHeight, layout::screenPixelsPerInch());
  const layout::TLabelShapeType shape = shapeOfCode(def_.shape, panel_->Shape);
  if (size != design_.size() || shape != panel_->Shape) {
    panel_->Shape = shape;
    design_.setSize(size);
    panel_->update();
    designChanged();
  }
}

// Art is drawn only while the toggle is down and the stock names art; otherwise the picture is
// cleared. The art is made at the label's pixel size at zoom 1, the same size the design takes.
void TLabelDesignScreen::showArt() {
  if (artButton_->isChecked() && !def_.art.trimmed().isEmpty()) {
    const QSize size =
        labelPixels(def_.labelWidth, def_.labelHeight, layout::screenPixelsPerInch());
    panel_->Picture = twoToneArt(stockArtPicture(def_.art), size);
  } else {
    panel_->Picture = QImage();
  }
  panel_->update();
}

void TLabelDesignScreen::showStockCaption() {
  // A stock whose trimmed manufacturer is USER gets a fixed caption; any other stock shows its
  // template description.
  stockCaption_->setText(def_.manufacturer.trimmed() == "USER" ? "User Defined Label Layout"
                                                               : def_.templateDescription);
}

// Works on a copy, so a cancelled change leaves def_ untouched. After a change it refreshes the
// size, caption and art, pulls objects inside the label and removes barcodes the new width cannot
// hold.
void TLabelDesignScreen::ChangeLayoutClick() {
  LabelDefinition d = def_;
  const LayoutChange change =
      changeLabelLayout(d, {context_.sysdata, context_.ui, context_.help}, this);
  if (change == LayoutChange::kNone) return;
  def_ = d;
  setLabelSize();
  showStockCaption();
  artButton_->setEnabled(!def_.art.trimmed().isEmpty());
  artButton_->setChecked(artButton_->isEnabled());
  showArt();
  panel_->PullObjectsInside();
  // Save keeps the stock too, even when the label's size did
  // not change.
  saveButton_->show();
  removeTooWide(QStringLiteral("TGPostNetBarCode"), wideEnoughForPostnet(def_.labelWidth),
                kPostnetRemovedWarning);
  removeTooWide(QStringLiteral("TGIMBarCode"), wideEnoughForImb(def_.labelWidth),
                kImbRemovedWarning);
}

// Objects are matched by class name. The match is made selectable and left as the only selection,
// so deleteSelection removes that object and nothing the user had selected.
void TLabelDesignScreen::removeTooWide(const QString& className, bool wideEnough,
                                       const QString& warning) {
  if (wideEnough) return;
  for (layout::TGGraphicControl* o : design_.objectPointers()) {
    if (o->className() != className) continue;
    if (context_.ui) context_.ui->infoBox(warning);
    o->setUnselectable(false);
    panel_->clearSelection();
    panel_->select(o);
    panel_->deleteSelection();
    break;
  }
}

// The selection is cleared first. The caption then reads the zoom back from the panel rather than
// using the requested value.
void TLabelDesignScreen::setZoom(float zoom) {
  panel_->clearSelection();
  panel_->SetZoom(zoom);
  zoomLabel_->setText(zoomCaption(panel_->zoom()));
}

// zoomUp and zoomDown work out the next step from the panel's current zoom.
void TLabelDesignScreen::zoomIn() {
  setZoom(zoomUp(panel_->zoom()));
}

void TLabelDesignScreen::zoomOut() {
  setZoom(zoomDown(panel_->zoom()));
}

// Converts the panel's layout font to a QFont and colour for the dialog, and converts the result
// back. A cancelled dialog changes nothing. The chosen font is written to settings, and the
// settings' own error is shown if writing fails.
void TLabelDesignScreen::chooseDefaultFont() {
  // Without a Ui there is no dialog to show, so the button does nothing.
  if (!context_.ui) return;
  const layout::LayoutFont current = panel_->surfaceFont;
  QFont font(current.name);
  font.setPointSize(current.size);
  font.setBold(current.bold);
  font.setItalic(current.italic);
  QColor color = layout::toQColor(current.color);
  if (!context_.ui->chooseFont(&font, &color)) return;
  const layout::LayoutFont chosen = layout::LayoutFont::fromQFont(font, layout::fromQColor(color));
  panel_->surfaceFont = chosen;
  fontButton_->setText(defaultFontCaption(chosen));
  if (context_.settings && !writeDefaultLabelFont(*context_.settings, chosen))
    context_.ui->infoBox(context_.settings->lastError());
}

// Prior on the first record and Next on the last stay where they are. Stepping off an end sets bof
// or eof, and the cursor is sent back to that end. For example, on record 1 Prior gives bof, and
// first() keeps record 1. First resets the counters; every other button advances them by one
// label, even when the cursor did not move.
void TLabelDesignScreen::moveRecord(int which) {
  data::RecordCursor* c = context_.cursor;
  // With no cursor, or a closed one, there is nothing to show.
  if (!c || !c->isOpen()) return;
  switch (which) {
    case 0:
      c->first();
      break;
    case 1:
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
  design_.refreshData();
  if (which == 0) {
    design_.resetCounters();
  } else {
    design_.advanceCounters();
  }
  panel_->update();
}

// While something is selected the read-out follows the selection frame's top-left corner;
// otherwise it follows the mouse. positionInches turns the panel's pixel coordinate into inches
// using the zoom and the screen's pixels per inch.
void TLabelDesignScreen::showPosition(QPoint mouse) {
  const int ppi = layout::screenPixelsPerInch();
  const float zoom = panel_->zoom();
  QPoint at = mouse;
  if (!panel_->handle().selection().empty()) at = panel_->handle().frame().topLeft();
  left_->setText("Left: " + positionInches(at.x(), zoom, ppi));
  top_->setText("Top: " + positionInches(at.y(), zoom, ppi));
}

// Returns true when the key was used. While the description field has focus every key goes to it,
// so Home, End and minus keep their editing meaning. Page keys move the scroll bar by one single
// step, not a page. Plus and minus zoom only from the keypad.
bool TLabelDesignScreen::handleKey(QKeyEvent* e) {
  if (focusWidget() == description_) return false;
  QScrollBar* bar = area_->verticalScrollBar();
  const bool keypad = e->modifiers() & Qt::KeypadModifier;
  switch (e->key()) {
    case Qt::Key_PageUp:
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
    case Qt::Key_Plus:
      if (!keypad) return false;
      zoomIn();
      return true;
    case Qt::Key_Minus:
      if (!keypad) return false;
      zoomOut();
      return true;
    default:
      return false;
  }
}

// Keys not used here go on to QDialog, which handles Escape among others.
void TLabelDesignScreen::keyPressEvent(QKeyEvent* e) {
  if (handleKey(e)) return;
  QDialog::keyPressEvent(e);
}

// Only the panel's events are looked at. A used key press is swallowed so the panel never sees it,
// while mouse moves update the read-out and still reach the panel.
bool TLabelDesignScreen::eventFilter(QObject* watched, QEvent* e) {
  if (watched == panel_) {
    if (e->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(e))) return true;
    if (e->type() == QEvent::MouseMove)
      showPosition(static_cast<QMouseEvent*>(e)->position().toPoint());
  }
  return QDialog::eventFilter(watched, e);
}

// Objects outside the label are dropped before saving, and the description is cut to 50
// characters. If saveDesign fails the window stays open with the edits; with no saveDesign set,
// the window simply closes as Accepted.
void TLabelDesignScreen::SaveButtonClick() {
  panel_->RemoveObjectsOutside();
  def_.description = description_->text().left(50);
  if (saveDesign && !saveDesign()) return;
  accept();
}

// Save, Cancel, Escape and the close box all pass through done, so the placement is saved once on
// each close.
void TLabelDesignScreen::done(int result) {
  if (context_.settings) data::saveFormPlacement(this, *context_.settings);
  QDialog::done(result);
}

// The panel is cleared before loading. A new design skips the load and gets its address block on
// first show.
bool designLabel(const LabelDesignContext& context, LabelDefinition& def,
                 const QString& layoutFilePath, bool isNew, QWidget* parent) {
  TLabelDesignScreen screen(context, parent);
  layout::TGLabelPanel* panel = screen.LabelPanel();
  panel->ClearObjects();
  if (!isNew) panel->LoadFromFile(layoutFilePath, def.description);
  screen.setDesign(def, isNew);
  // The layout file is replaced whole (written aside, then renamed), so a
  // failed write leaves the old design in place.
  screen.saveDesign = [panel, &layoutFilePath] { return panel->SaveToFile(layoutFilePath); };
  if (screen.exec() != QDialog::Accepted) return false;
  // Only an accepted window's definition is copied back; a rejected one leaves def as the caller
  // passed it.
  def = screen.definition();
  return true;
}

}  // namespace labels
