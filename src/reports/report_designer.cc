// TReportDesigner: see report_designer.h.
#include "reports/report_designer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/apollo.h"
#include "data/placement.h"
#include "data/record_cursor.h"
#include "data/settings.h"
#include "platform/help_buttons.h"
#include "platform/ui.h"
#include "platform/window_buttons.h"
#include "reports/report_properties.h"
#include "reports/report_ruler.h"

namespace reports {

namespace {

using platform::pushButton;
using platform::toolButton;

// One tool button: its object name, caption, tooltip, the panel state it selects and its What's
// This text.
struct Tool {
  const char* name;
  const char* text;
  const char* hint;
  TRPanelState state;
  const char* whatsThis;
};

// buildTools adds the buttons in this order. The psPointing entry becomes pointer_, the button
// backToSelection checks again.
constexpr Tool kTools[] = {
    {"Pointerbutton", "Select", "Selection tool", TRPanelState::psPointing,
     "Selects, moves and sizes the objects of the bands."},
    {"DrawLabelButton", "Text", "Text tool", TRPanelState::psLabel,
     "Draw a box on a band to place a line of fixed text."},
    {"DrawLinebutton", "Line", "Line Tool", TRPanelState::psLine, "Draw a line on a band."},
    {"DrawImageButton", "Clip Art", "Clip Art Tool", TRPanelState::psImage,
     "Draw a box on the header band to place a picture."},
    {"DrawFieldButton", "Field", "Database Field tool", TRPanelState::psDataLabel,
     "Draw a box on the detail band to place a field of the address record."},
    {"DrawDateTimebutton", "Date", "Date Time Tool", TRPanelState::psDateTime,
     "Draw a box on the header or footer band to place the date or time of printing."},
    {"DrawPagebutton", "Page #", "Page Number Tool", TRPanelState::psPageNumber,
     "Draw a box on the header or footer band to place the page number."},
    {"DrawSymbolButton", "Sym", "Symbol tool", TRPanelState::psSymbolLabel,
     "Draw a box on a band to place a symbol character."},
    {"DrawRectanglebutton", "Rect", "Rectangle tool", TRPanelState::psRectangle,
     "Draw a rectangle on a band."},
    {"DrawEllipseButton", "Ellipse", "Ellipse tool", TRPanelState::psEllipse,
     "Draw an ellipse on a band."},
    {"DrawRoundrectbutton", "RRect", "Round Rectangle tool", TRPanelState::psRoundRectangle,
     "Draw a rectangle with rounded corners on a band."},
};

// Pixel heights that ArrangePage uses to stack the page from the top: caption strip, drag bar,
// memo band and ruler.
constexpr int kCaptionHeight = 20;
constexpr int kSizerHeight = 5;
constexpr int kMemoHeight = 33;
constexpr int kRulerHeight = 33;
// What a band that is switched on with no height gets.
constexpr int kNewBandHeight = 20;
// Objects lying this far outside a band are still kept by Save.
constexpr int kOutsideSlack = 10;

// These four tables are read with the same index as useBoxes_, captions_ and sizers_ in the
// constructor's loop.
const char* const kBandCaptions[] = {"Header", "Detail", "Memo", "Footer"};
const char* const kBoxNames[] = {"UseHeader", "UseDetail", "UseMemo", "UseFooter"};
const char* const kCaptionNames[] = {"HeaderCaption", "DetailCaption", "MemoCaption",
                                     "FooterCaption"};
const char* const kSizerNames[] = {"HeaderSizer", "DetailSizer", "MemoSizer", "FooterSizer"};

// The designs of the header, detail and footer bands by band index; the
// memo band has none.
int panelIndex(int band) {
  // Gives 0, 1 or 2 for header, detail and footer, and -1 for the memo band or any other value.
  // Callers index panels_ with it only for the other three bands.
  return band == kHeaderBand ? 0 : band == kDetailBand ? 1 : band == kFooterBand ? 2 : -1;
}

}  // namespace

// Example: name Arial, size 10, bold gives "Default Font: Arial, 10 pt , bold", with the space
// before the comma as written.
QString defaultFontCaption(const ReportVars& vars) {
  QString caption = QStringLiteral("Default Font: ") + vars.defaultFontName + QStringLiteral(", ") +
                    QString::number(vars.defaultFontSize) + QStringLiteral(" pt ");
  if (vars.defaultBold) caption += QStringLiteral(", bold");
  if (vars.defaultItalic) caption += QStringLiteral(", italic");
  return caption;
}

TReportDesigner::TReportDesigner(const ReportDesignerContext& context, ReportDesign& design,
                                 QWidget* parent)
    : QDialog(parent), context_(context), design_(design), ppi_(layout::screenPixelsPerInch()) {
  setObjectName("TReportDesigner");
  setWindowTitle("Report Designer");
  setWhatsThis(
      "Lays out a report in bands: a header and footer on every page, a detail band "
      "for every record, and the record's memo.");
  setSizeGripEnabled(true);
  // The design is connected to the cursor and engine before the panels are made, so the panels can
  // show the record's values.
  design_.connect(context_.cursor, context_.engine);
  // Each panel is given the path Clipbrd.tmp in the program folder, or an empty path when no
  // program folder is set.
  const QString clipboard = context_.programFolder.isEmpty()
                                ? QString()
                                : QDir(context_.programFolder).filePath("Clipbrd.tmp");

  // --- Top: layout, description, default font
  layout_ = new QLabel(this);
  layout_->setObjectName("Layout");
  layout_->setWhatsThis("The paper and orientation of the report; Change Layout sets them.");
  description_ = new QLineEdit(this);
  description_->setObjectName("Description");
  description_->setMaxLength(60);
  description_->setWhatsThis("The name of the report in the list of reports.");
  defaultFont_ = pushButton(this, "DefaultFontbutton", defaultFontCaption(design_.vars),
                            "The font new text objects take; click to choose another one.");
  connect(defaultFont_, &QPushButton::clicked, this, &TReportDesigner::DefaultFontbuttonClick);

  auto* toolBar = new QWidget(this);
  toolBar->setObjectName("ToolBar");
  toolBar->setWhatsThis(
      "The tools: pick one, then draw on a band to place its object. Not every band takes every "
      "object; the memo band takes none.");
  buildTools(toolBar);

  // --- The page
  page_ = new QWidget;
  page_->setObjectName("ReportPage");
  page_->setWhatsThis(
      "The report's page as wide as the paper, under an inch ruler: the header and footer print "
      "on every page, the detail band once for every record, the memo band with the record's "
      "memo. Drag the bar under a band to size it.");
  page_->setAutoFillBackground(true);
  ruler_ = new THRuler(page_);
  ruler_->setObjectName("HRuler1");
  ruler_->setWhatsThis("Inches across the page, from the left edge of the paper.");
  const TRPanelKind kinds[] = {TRPanelKind::rpkHeader, TRPanelKind::rpkDetail,
                               TRPanelKind::rpkFooter};
  const char* panelNames[] = {"PHeader", "PDetail", "PFooter"};
  const char* panelHelp[] = {
      "The header band, printed at the top of every page.",
      "The detail band, printed once for every record.",
      "The footer band, printed at the bottom of every page.",
  };
  // Builds the caption and sizer of all four bands. The memo band then gets a Properties button
  // and a read-only text box, and the continue skips the panel that the other three bands get.
  for (int i = 0; i < 4; ++i) {
    auto* caption = new QFrame(page_);
    caption->setObjectName(kCaptionNames[i]);
    caption->setWhatsThis(
        "The name of the band below it. Drag the bar under the band to make the band taller or "
        "shorter.");
    caption->setFrameShape(QFrame::Panel);
    caption->setFrameShadow(QFrame::Raised);
    caption->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(caption);
    row->setContentsMargins(4, 0, 4, 0);
    auto* box = new QCheckBox(kBandCaptions[i], caption);
    box->setObjectName(kBoxNames[i]);
    box->setWhatsThis(QString("Prints the %1 band.").arg(QString(kBandCaptions[i]).toLower()));
    row->addWidget(box);
    row->addStretch();
    // While arranging_ is set, bandBoxClicked ignores these toggles, so code can set the boxes
    // without laying out the page again.
    connect(box, &QCheckBox::toggled, this, [this, i](bool on) { bandBoxClicked(i, on); });
    useBoxes_[i] = box;
    captions_[i] = caption;
    auto* sizer = new QFrame(page_);
    sizer->setObjectName(kSizerNames[i]);
    sizer->setFrameShape(QFrame::Panel);
    sizer->setFrameShadow(QFrame::Raised);
    sizer->setCursor(Qt::SplitVCursor);
    sizer->setWhatsThis("Drag to make the band above higher or lower.");
    // The sizers' mouse events reach eventFilter, which sizes the band above the bar.
    sizer->installEventFilter(this);
    sizers_[i] = sizer;
    if (i == kMemoBand) {
      memoProperties_ = new QToolButton(caption);
      memoProperties_->setObjectName("MemoPropertiesButton");
      memoProperties_->setText("Properties");
      memoProperties_->setPopupMode(QToolButton::InstantPopup);
      memoProperties_->setWhatsThis("The memo's font and alignment.");
      row->addWidget(memoProperties_);
      memo_ = new QTextEdit(page_);
      memo_->setObjectName("MemoControl");
      memo_->setReadOnly(true);
      memo_->setContextMenuPolicy(Qt::CustomContextMenu);
      memo_->setWhatsThis(
          "The memo band: the record's memo as it prints, in the memo's font and "
          "alignment. Right-click for them.");
      continue;
    }
    // p is 0, 1 or 2 here. It indexes kinds, panelNames, panelHelp and panels_, and it picks the
    // design band through BandKind(p).
    const int p = panelIndex(i);
    auto* panel =
        new TReportPanel(design_.band(BandKind(p)), kinds[p], context_.ui, clipboard, page_);
    panel->setObjectName(panelNames[p]);
    panel->setWhatsThis(QString(panelHelp[p]) +
                        " Place objects with the tools; right-click for the commands.");
    panel->setHelp(context_.help);
    // Once an object is dropped, every panel goes back to the selection tool.
    panel->DroppedObjectEvent = [this](const QRect&) { backToSelection(); };
    // A press in one panel clears the selection in the other two, so one panel at a time holds a
    // selection.
    panel->ControlMouseDownEvent = [this](TReportPanel* pressed) {
      for (TReportPanel* other : panels_)
        if (other != pressed) other->clearSelection();
    };
    panels_[p] = panel;
  }

  // --- The memo menu
  memoMenu_ = new QMenu(this);
  memoMenu_->setObjectName("MemoMenu");
  memoMenu_->addAction("Font", this, &TReportDesigner::memoFontClick)->setObjectName("MemoFont");
  // The alignment values are 0 for left, 1 for right and 2 for centred, the same mapping
  // ArrangePage applies to memoAlignment.
  const struct {
    const char* text;
    const char* name;
    int alignment;
  } aligns[] = {{"Left Aligned", "MemoLeft", 0},
                {"Centered", "MemoCentered", 2},
                {"Right Aligned", "MemoRight", 1}};
  for (const auto& a : aligns) {
    QAction* action = memoMenu_->addAction(a.text);
    action->setObjectName(a.name);
    action->setCheckable(true);
    const int alignment = a.alignment;
    connect(action, &QAction::triggered, this, [this, alignment] { setMemoAlignment(alignment); });
    // alignActions_ is indexed by alignment value, so ArrangePage can check exactly the action of
    // the current alignment.
    alignActions_[alignment] = action;
  }
  memoProperties_->setMenu(memoMenu_);
  // A right-click on the memo pops up the same menu as the Properties button.
  connect(memo_, &QTextEdit::customContextMenuRequested, this,
          [this](const QPoint& at) { memoMenu_->popup(memo_->mapToGlobal(at)); });

  area_ = new QScrollArea(this);
  area_->setObjectName("PageArea");
  area_->setWhatsThis("The report's page: the ruler and the bands.");
  // The scroll area takes page_, which was made without a parent.
  area_->setWidget(page_);
  area_->setBackgroundRole(QPalette::Dark);

  // --- Bottom
  auto* save = pushButton(this, "SaveButton", "Save", "Keeps the report and closes the window.");
  auto* cancel = pushButton(this, "CancelButton", "Cancel",
                            "Closes the window; the report stays as it was last saved.");
  auto* changeLayout = pushButton(this, "ChangeLayoutButton", "Change Layout",
                                  "Sets the paper, orientation, margins and band frames.");
  connect(save, &QPushButton::clicked, this, &TReportDesigner::SaveButtonClick);
  connect(cancel, &QPushButton::clicked, this, &TReportDesigner::CancelButtonClick);
  connect(changeLayout, &QPushButton::clicked, this, &TReportDesigner::ChangeLayoutClick);
  auto* records = new QHBoxLayout;
  const struct {
    const char* name;
    const char* text;
    const char* hint;
  } moves[] = {{"RecordFirst", "|<", "First record"},
               {"RecordPrev", "<", "Previous record"},
               {"RecordNext", ">", "Next record"},
               {"RecordLast", ">|", "Last record"}};
  // The index passed to moveRecord means 0 first, 1 previous, 2 next and 3 last.
  for (int i = 0; i < 4; ++i) {
    auto* b = toolButton(this, moves[i].name, moves[i].text, moves[i].hint,
                         "Shows the bands with another address record.", false);
    connect(b, &QToolButton::clicked, this, [this, i] { moveRecord(i); });
    records->addWidget(b);
  }
  const platform::HelpButtons helpButtons =
      platform::makeHelpButtons(this, context_.help, kReportDesignerHelpContext,
                                "Opens the help page about designing reports.");

  auto* topRow = new QHBoxLayout;
  topRow->addWidget(new QLabel("Layout:", this));
  topRow->addWidget(layout_);
  topRow->addSpacing(12);
  topRow->addWidget(new QLabel("Description:", this));
  topRow->addWidget(description_, 1);
  topRow->addWidget(defaultFont_);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(helpButtons.mouseHelp);
  bottom->addWidget(save);
  bottom->addWidget(cancel);
  bottom->addWidget(changeLayout);
  bottom->addLayout(records);
  bottom->addStretch();
  bottom->addWidget(helpButtons.help);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(topRow);
  layout->addWidget(toolBar);
  layout->addWidget(area_, 1);
  layout->addLayout(bottom);
  // The window opens at least 860 by 600 pixels.
  resize(sizeHint().expandedTo(QSize(860, 600)));
}

// The panels are child widgets destroyed after this body runs. Clearing the callbacks keeps them
// from calling back into a designer that is part way through destruction.
TReportDesigner::~TReportDesigner() {
  for (TReportPanel* p : panels_) {
    p->DroppedObjectEvent = nullptr;
    p->ControlMouseDownEvent = nullptr;
  }
}

void TReportDesigner::buildTools(QWidget* bar) {
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  tools_ = new QButtonGroup(this);
  // Exclusive, so only one tool button is down at a time.
  tools_->setExclusive(true);
  for (const Tool& t : kTools) {
    auto* b = toolButton(bar, t.name, t.text, t.hint, t.whatsThis, true);
    tools_->addButton(b);
    row->addWidget(b);
    const TRPanelState state = t.state;
    connect(b, &QToolButton::clicked, this, [this, state] { toolClicked(state); });
    if (state == TRPanelState::psPointing) pointer_ = b;
  }
  // Select is the tool that starts checked.
  pointer_->setChecked(true);
  row->addSpacing(12);
  showGrid_ = toolButton(bar, "ShowGrid", "Grid", "Show grid",
                         "Shows a dot every 4 pixels over the bands.", true);
  snapToGrid_ = toolButton(bar, "SnapToGrid", "Snap", "Snap to Grid",
                           "Moves and sizes objects by steps of 4 pixels when dragged.", true);
  snapToGrid_->setChecked(true);
  fieldNames_ = toolButton(bar, "ShowFieldNamesButton", "Names",
                           "Toggle display of field names or field values",
                           "Shows the names of the fields instead of the record's values.", true);
  for (QToolButton* b : {showGrid_, snapToGrid_, fieldNames_}) row->addWidget(b);
  row->addStretch();
  connect(showGrid_, &QToolButton::toggled, this, [this](bool on) {
    for (TReportPanel* p : panels_) {
      p->ShowGrid = on;
      p->update();
    }
  });
  connect(snapToGrid_, &QToolButton::toggled, this, [this](bool on) {
    for (TReportPanel* p : panels_) p->setSnapToGrid(on);
  });
  connect(fieldNames_, &QToolButton::toggled, this, [this](bool down) {
    // When Names is down, the detail band shows field names instead of values. Only the detail
    // panel is refreshed.
    design_.detail().DisplayDataValues = !down;
    PDetail()->RefreshData();
  });
}

// --- Activation and arranging ----------------------------------------------------

void TReportDesigner::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // FormActivate runs on the first show only. Later shows keep the state the window already has.
  if (activated_) return;
  activated_ = true;
  FormActivate();
}

void TReportDesigner::FormActivate() {
  // arranging_ makes bandBoxClicked skip each setChecked. Otherwise every box would lay out the
  // page again before the bands are refreshed.
  arranging_ = true;
  const ReportVars& v = design_.vars;
  const bool used[] = {v.useHeader, v.useDetail, v.useMemo, v.useFooter};
  for (int i = 0; i < 4; ++i) useBoxes_[i]->setChecked(used[i]);
  arranging_ = false;
  refreshBands();
  showMemo();
  ArrangePage();
  defaultFont_->setText(defaultFontCaption(v));
  // Placement is restored last, after the page has been laid out.
  if (context_.settings) data::restoreFormPlacement(this, *context_.settings, context_.mainWindow);
}

// Any band other than header, detail or memo counts as the footer.
bool TReportDesigner::bandUsed(int band) const {
  const ReportVars& v = design_.vars;
  switch (band) {
    case kHeaderBand:
      return v.useHeader;
    case kDetailBand:
      return v.useDetail;
    case kMemoBand:
      return v.useMemo;
    default:
      return v.useFooter;
  }
}

// The memo band or any other value maps to footerHeight, so callers pass only header, detail or
// footer.
int& TReportDesigner::storedHeight(int band) {
  ReportVars& v = design_.vars;
  return band == kHeaderBand   ? v.headerHeight
         : band == kDetailBand ? v.detailHeight
                               : v.footerHeight;
}

// Example: page 1000, margins 50 and 50 leave room 900. With header 100 and footer 100 in use,
// asking 800 for detail makes used 1000, so detail gets 800 − 100 = 700. Only the band being sized
// gives way, and never below 0.
void TReportDesigner::giveHeight(int band, int height) {
  ReportVars& v = design_.vars;
  storedHeight(band) = std::max(0, height);
  // The three bands together never run past the page between its margins.
  const int room = v.pageHeight - v.topMargin - v.bottomMargin;
  const int used = (v.useHeader ? v.headerHeight : 0) + (v.useDetail ? v.detailHeight : 0) +
                   (v.useFooter ? v.footerHeight : 0);
  if (used > room) storedHeight(band) = std::max(0, storedHeight(band) - (used - room));
}

// Stacks the ruler, then for each band in index order its caption, body and sizer, with y adding
// up. With every band off, the page is 33 + 4 × (20 + 5) = 133 high.
void TReportDesigner::ArrangePage() {
  ReportVars& v = design_.vars;
  const int w = std::max(0, bandWidth(v, ppi_));
  ruler_->setGeometry(0, 0, w, kRulerHeight);
  // The ruler starts at the left margin in inches. For example, leftMargin 96 at 96 ppi starts it
  // at 1.0.
  ruler_->setStartInch(double(v.leftMargin) / ppi_);
  int y = kRulerHeight;
  for (int band = 0; band < 4; ++band) {
    captions_[band]->setGeometry(0, y, w, kCaptionHeight);
    y += kCaptionHeight;
    const bool used = bandUsed(band);
    int h = 0;
    if (band == kMemoBand) {
      h = used ? kMemoHeight : 0;
      memo_->setGeometry(0, y, w, h);
      memo_->setVisible(h > 0);
    } else {
      // An unused band's stored height is set to 0, so switching a band off loses its height.
      // Switching it back on gives it kNewBandHeight.
      if (!used) storedHeight(band) = 0;
      // Not during a sizer drag (sizing_ >= 0), so dragging a band down to 0 leaves it at 0
      // instead of jumping to 20.
      if (used && storedHeight(band) == 0 && sizing_ < 0) giveHeight(band, kNewBandHeight);
      h = used ? storedHeight(band) : 0;
      TReportPanel* panel = panels_[panelIndex(band)];
      panel->design().setSize(QSize(w, h));
      panel->move(0, y);
      panel->setVisible(h > 0);
    }
    y += h;
    sizers_[band]->setGeometry(0, y, w, kSizerHeight);
    // The sizer of an unused band is disabled, and eventFilter ignores it as well.
    sizers_[band]->setEnabled(used);
    y += kSizerHeight;
  }
  page_->resize(w, y);
  memoProperties_->setVisible(v.useMemo);
  QFont memoFont = v.memoFont().toQFont();
  memo_->setFont(memoFont);
  memo_->document()->setDefaultFont(memoFont);
  QTextOption option = memo_->document()->defaultTextOption();
  option.setAlignment(v.memoAlignment == 1   ? Qt::AlignRight
                      : v.memoAlignment == 2 ? Qt::AlignHCenter
                                             : Qt::AlignLeft);
  memo_->document()->setDefaultTextOption(option);
  showMemo();
  for (int a = 0; a < 3; ++a) alignActions_[a]->setChecked(a == v.memoAlignment);
  // On every arrange the panels take the design's current default font as their surfaceFont.
  for (TReportPanel* p : panels_) p->surfaceFont = v.defaultFont();
}

void TReportDesigner::showMemo() {
  data::RecordCursor* c = context_.cursor;
  QString text;
  // The memo text is read only when the cursor is open on a record and an engine is set. Otherwise
  // the box is cleared.
  if (c && c->isOpen() && c->hasRecord() && context_.engine)
    text = context_.engine->getMemo(QStringLiteral("MEMO"));
  // The alignment applies to text set after it.
  memo_->setPlainText(text);
}

void TReportDesigner::refreshBands() {
  for (TReportPanel* p : panels_) p->RefreshData();
}

// --- Commands ------------------------------------------------------------------------

void TReportDesigner::bandBoxClicked(int band, bool on) {
  // Skips toggles made by code while arranging_ is set, during FormActivate and SaveButtonClick.
  if (arranging_) return;
  ReportVars& v = design_.vars;
  bool* used[] = {&v.useHeader, &v.useDetail, &v.useMemo, &v.useFooter};
  *used[band] = on;
  ArrangePage();
}

// Every panel gets the chosen state. acceptsTool records whether that panel's band kind takes the
// tool, by bandAcceptsTool.
void TReportDesigner::toolClicked(TRPanelState state) {
  const TRPanelKind kinds[] = {TRPanelKind::rpkHeader, TRPanelKind::rpkDetail,
                               TRPanelKind::rpkFooter};
  for (int p = 0; p < 3; ++p) {
    panels_[p]->setPanelState(state);
    panels_[p]->acceptsTool = bandAcceptsTool(state, kinds[p]);
  }
}

void TReportDesigner::backToSelection() {
  toolClicked(TRPanelState::psPointing);
  pointer_->setChecked(true);
}

// Moves the cursor, then refreshes only the detail panel and the memo.
void TReportDesigner::moveRecord(int which) {
  data::RecordCursor* c = context_.cursor;
  if (!c || !c->isOpen()) return;
  switch (which) {
    case 0:
      c->first();
      break;
    case 1:
      c->prior();
      // Stepping back past the first record lands on the first record, and stepping forward past
      // the last lands on the last, so the cursor stays on a record.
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
  PDetail()->RefreshData();
  showMemo();
}

void TReportDesigner::memoFontClick() {
  ReportVars& v = design_.vars;
  QFont font(v.memoFontName);
  font.setPointSize(v.memoFontSize);
  font.setBold(v.memoBold);
  font.setItalic(v.memoItalic);
  QColor color = Qt::black;
  if (context_.ui && context_.ui->chooseFont(&font, &color)) {
    v.memoFontName = font.family();
    // A chosen font with no point size (pointSize() under 1) keeps the old memo size. The chosen
    // colour is not stored.
    v.memoFontSize = font.pointSize() > 0 ? font.pointSize() : v.memoFontSize;
    v.memoBold = font.bold();
    v.memoItalic = font.italic();
  }
  // ArrangePage runs even when the font dialog is cancelled.
  ArrangePage();
}

void TReportDesigner::setMemoAlignment(int alignment) {
  design_.vars.memoAlignment = alignment;
  ArrangePage();
}

void TReportDesigner::DefaultFontbuttonClick() {
  if (!context_.ui) return;
  ReportVars& v = design_.vars;
  QFont font(v.defaultFontName);
  font.setPointSize(v.defaultFontSize);
  font.setBold(v.defaultBold);
  font.setItalic(v.defaultItalic);
  QColor color = Qt::black;
  if (!context_.ui->chooseFont(&font, &color)) return;
  // The chosen font is converted through LayoutFont, and the stored name, size and style come from
  // that conversion.
  const layout::LayoutFont chosen = layout::LayoutFont::fromQFont(font, layout::fromQColor(color));
  v.defaultFontName = chosen.name;
  v.defaultFontSize = chosen.size;
  v.defaultBold = chosen.bold;
  v.defaultItalic = chosen.italic;
  for (TReportPanel* p : panels_) p->surfaceFont = chosen;
  defaultFont_->setText(defaultFontCaption(v));
}

void TReportDesigner::ChangeLayoutClick() {
  TReportProperties dialog(design_.vars, context_.ui, context_.help, this);
  data::centerForm(&dialog, this);
  // Only the Save result adopts the dialog's values. Any other result leaves the design and the
  // layout text unchanged.
  if (dialog.exec() != kReportPropertiesSave) return;
  design_.vars = dialog.vars();
  layout_->setText(dialog.layoutText());
  ArrangePage();
}

// Bands whose panel has zero height are switched off first, in both box and vars, under arranging_
// so no arrange runs. If no band is left, a message is shown and the window stays open.
void TReportDesigner::SaveButtonClick() {
  ReportVars& v = design_.vars;
  arranging_ = true;
  for (int band : {kHeaderBand, kDetailBand, kFooterBand}) {
    if (panels_[panelIndex(band)]->design().size().height() == 0) {
      useBoxes_[band]->setChecked(false);
      bool* used[] = {&v.useHeader, &v.useDetail, &v.useMemo, &v.useFooter};
      *used[band] = false;
    }
  }
  arranging_ = false;
  if (!v.useHeader && !v.useDetail && !v.useMemo && !v.useFooter) {
    if (context_.ui) context_.ui->infoBox(kNoBandsSelected);
    return;
  }
  // Each panel loses its selection. Objects of an unused band are removed, and so are those lying
  // past the band by more than kOutsideSlack. Example: a band 40 high keeps an object with top 50
  // and removes one with top 51.
  for (int band : {kHeaderBand, kDetailBand, kFooterBand}) {
    TReportPanel* panel = panels_[panelIndex(band)];
    layout::Design& d = panel->design();
    panel->clearSelection();
    std::vector<layout::TGGraphicControl*> doomed;
    const QSize size = d.size();
    for (layout::TGGraphicControl* o : d.objectPointers()) {
      const bool outside =
          o->top() > size.height() + kOutsideSlack || o->left() > size.width() + kOutsideSlack;
      if (!bandUsed(band) || outside) doomed.push_back(o);
    }
    if (!doomed.empty()) {
      d.changed();
      d.remove(doomed);
    }
    // The stored height of each band is taken from its panel's size, or 0 when the band is unused.
    storedHeight(band) = bandUsed(band) ? size.height() : 0;
  }
  done(kReportDesignerSave);
}

void TReportDesigner::CancelButtonClick() {
  done(kReportDesignerCancel);
}

// done() is virtual, so Save, Cancel and reject through Escape or closing all save the window's
// placement here.
void TReportDesigner::done(int result) {
  if (context_.settings) data::saveFormPlacement(this, *context_.settings);
  QDialog::done(result);
}

// --- Sizers ------------------------------------------------------------------------------

bool TReportDesigner::eventFilter(QObject* watched, QEvent* e) {
  // Finds which sizer sent the event. The memo sizer, the sizers of unused bands and every other
  // object go to the default filter.
  int band = -1;
  for (int i = 0; i < 4; ++i)
    if (watched == sizers_[i]) band = i;
  if (band < 0 || band == kMemoBand || !bandUsed(band)) return QDialog::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() != Qt::LeftButton) break;
      // A left press records the band, its height and the pointer's global y. Example: height 40
      // and press at y 300, then a move to y 320 asks giveHeight for 60.
      sizing_ = band;
      sizingHeight_ = storedHeight(band);
      // Global coordinates are used because the sizer itself moves as the page is laid out again
      // during the drag.
      sizingY_ = qRound(m->globalPosition().y());
      return true;
    }
    case QEvent::MouseMove: {
      if (sizing_ != band) break;
      auto* m = static_cast<QMouseEvent*>(e);
      giveHeight(band, sizingHeight_ + qRound(m->globalPosition().y()) - sizingY_);
      ArrangePage();
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (sizing_ != band) break;
      // Resetting sizing_ to -1 lets ArrangePage give a zero-height band kNewBandHeight again.
      sizing_ = -1;
      // Objects left below or beyond the band come back to its edge.
      layout::Design& d = panels_[panelIndex(band)]->design();
      const QSize size = d.size();
      for (layout::TGGraphicControl* o : d.objectPointers()) {
        // Objects past the band's new bottom or right edge are moved back to that edge.
        if (o->top() > size.height()) o->setTop(size.height());
        if (o->left() > size.width()) o->setLeft(size.width());
      }
      return true;
    }
    default:
      break;
  }
  return QDialog::eventFilter(watched, e);
}

}  // namespace reports
