/*
 * Builds the "User Defined Label Layout" dialog and checks the stock typed into it. The eight
 * lengths live in values_ in whichever unit is on display. Each keystroke writes the parsed text
 * into values_. A unit switch scales all eight values and shows them again, and leaving the width
 * or height box raises the matching pitch. Ok converts values_ to inches rounded to three decimals
 * and writes them into a copy of the incoming definition. It accepts only when ValidLabel and then
 * stockProblem both return empty; otherwise the message is shown and the dialog stays open.
 */
#include "labels/label_edit_dialog.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "labels/stock_window_buttons.h"
#include "platform/ui.h"

namespace labels {

// The checks run in a fixed order and the first one that fails is returned. A pitch is checked
// against the label size only when there are two or more labels in that direction, so across 1
// with width 2.0 and horizontal pitch 0 passes.
QString ValidLabel(const LabelDefinition& d) {
  if (d.labelHeight < 0.3f) return "Label Height must be at least .3 inches (or 7mm)";
  if (d.labelWidth < 0.5f) return "Label Width must be at least .5 inch (or 13mm)";
  if (d.across >= 2 && d.horizPitch < d.labelWidth)
    return "Horizontal Pitch must be at least = Label Width";
  if (d.down >= 2 && d.vertPitch < d.labelHeight)
    return "Vertical Pitch must be at least = Label Height";
  if (d.sheetWidth < 0.3f) return "Page Width must be at least .3 inch";
  if (d.sheetDepth < 0.3f) return "Page Height must be at least .3 inches";
  return QString();
}

namespace {

// Rounds to thousandths, for example 1.23456 becomes 1.235. It is used both for display and for
// the values written on Ok.
double round3(double v) {
  return std::round(v * 1000.0) / 1000.0;
}

// "#0.0##": up to three decimals, at least one.
QString inchText(double v) {
  // Three decimals, then trailing zeros are stripped while keeping one digit after the point: 2.5
  // gives "2.500" and then "2.5"; 3 gives "3.000" and then "3.0".
  QString s = QString::number(round3(v), 'f', 3);
  while (s.endsWith('0') && s[s.size() - 2] != '.') s.chop(1);
  return s;
}

// The object name, row caption and help text of one length box.
struct LengthBox {
  const char* name;
  const char* caption;
  const char* whatsThis;
};

// Indexed by the Length enum, so the order must stay kWidth through kPaperHeight; edits_[i] and
// values_[i] use the same index.
constexpr LengthBox kBoxes[8] = {
    {"LabelWidthEdit", "Label Width", "The width of one label."},
    {"LabelHeightEdit", "Label Height", "The height of one label."},
    {"HorizPitchEdit", "Horizontal Pitch",
     "From the left edge of one label to the left edge of the next one in the row."},
    {"VertPitchEdit", "Vertical Pitch",
     "From the top of one label to the top of the one below it."},
    {"LeftMarginEdit", "Left Margin",
     "From the left edge of the sheet to the left edge of the first column."},
    {"TopMarginEdit", "Top Margin", "From the top edge of the sheet to the top of the first row."},
    {"PaperWidthEdit", "Paper Width", "The width of the sheet as it goes through the printer."},
    {"PaperHeightEdit", "Paper Height", "The height of the sheet as it goes through the printer."},
};

}  // namespace

TLabelEdit::TLabelEdit(const LabelDefinition& def, platform::Ui& ui, platform::Help* help,
                       QWidget* parent)
    : QDialog(parent), ui_(ui), def_(def) {
  setObjectName("TLabelEdit");
  setWindowTitle("User Defined Label Layout");
  setWhatsThis("Sets the label stock by its measurements.");

  // Starts in inches because mm_ starts false.
  values_ = {def.labelWidth, def.labelHeight, def.horizPitch, def.vertPitch,
             def.leftMargin, def.topMargin,   def.sheetWidth, def.sheetDepth};
  auto* grid = new QFormLayout;
  for (int i = 0; i < 8; ++i) {
    edits_[i] = new QLineEdit(this);
    edits_[i]->setObjectName(kBoxes[i].name);
    edits_[i]->setWhatsThis(kBoxes[i].whatsThis);
    // Each edit stores the box's value at once, so values_ follows the text even before the box is
    // left.
    connect(edits_[i], &QLineEdit::textEdited, this, [this, i] { takeTyped(i); });
    grid->addRow(kBoxes[i].caption, edits_[i]);
  }
  // editingFinished fires on Enter or when focus leaves the box, and that applies the pitch rule.
  connect(edits_[kWidth], &QLineEdit::editingFinished, this, &TLabelEdit::leaveWidth);
  connect(edits_[kHeight], &QLineEdit::editingFinished, this, &TLabelEdit::leaveHeight);
  across_ = new QSpinBox(this);
  across_->setObjectName("AcrossEdit");
  across_->setRange(1, 10);
  // A stored count outside the spin range is clamped, so across 0 shows as 1 and is saved as 1 on
  // Ok.
  across_->setValue(std::clamp(def.across, 1, 10));
  across_->setWhatsThis("Labels in a row (1 to 10).");
  down_ = new QSpinBox(this);
  down_->setObjectName("DownEdit");
  down_->setRange(1, 30);
  down_->setValue(std::clamp(def.down, 1, 30));
  down_->setWhatsThis("Rows on a sheet (1 to 30).");
  // Inserted after the four size and pitch boxes and before the margins.
  grid->insertRow(4, "Across", across_);
  grid->insertRow(5, "Down", down_);

  paper_ = new QComboBox(this);
  paper_->setObjectName("PaperCombo");
  for (const PaperCode& p : paperCodes()) paper_->addItem(p.entry);
  // The paper code stays as it is unless an entry is picked.
  paper_->setCurrentIndex(-1);
  paper_->setWhatsThis(
      "Fills in the paper size of a standard sheet; the two Other entries keep the size typed.");
  // activated fires only on a user pick, not on the setCurrentIndex(-1) above.
  connect(paper_, &QComboBox::activated, this, &TLabelEdit::paperPicked);
  shape_ = new QComboBox(this);
  shape_->setObjectName("ShapeCombo");
  shape_->addItems({"Rectangular with Rounded Edges", "Rectangular", "Round"});
  const QString shape = def.shape.trimmed();
  // Any other code, including an empty one, shows as Round, and Ok then writes "EL".
  shape_->setCurrentIndex(shape == "RR" ? 0 : shape == "SR" ? 1 : 2);
  shape_->setWhatsThis("The outline of one label.");
  grid->addRow("Paper", paper_);
  grid->addRow("Label Shape", shape_);

  inches_ = new QRadioButton("Use &Inches", this);
  inches_->setObjectName("InchesButton");
  inches_->setChecked(true);
  inches_->setWhatsThis("Shows and takes the measurements in inches.");
  millimetres_ = new QRadioButton("Use &Millimeters", this);
  millimetres_->setObjectName("MillimetersButton");
  millimetres_->setWhatsThis("Shows and takes the measurements in whole millimetres.");
  // Only Millimeters is connected. The two radio buttons share a parent, so checking Inches
  // unchecks this one and calls setUnits(false).
  connect(millimetres_, &QRadioButton::toggled, this, [this](bool on) { setUnits(on); });

  const StockWindowButtons buttons = makeStockWindowButtons(
      this, help, kLabelEditHelpContext, "Opens the help page about user defined label layouts.",
      "Checks the measurements and takes them as the design's stock.");
  connect(buttons.ok, &QPushButton::clicked, this, &TLabelEdit::okClick);

  auto* units = new QHBoxLayout;
  units->addWidget(inches_);
  units->addWidget(millimetres_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(units);
  layout->addLayout(grid);
  layout->addLayout(buttons.row);
  // mm_ is already false, so nothing is scaled; this only installs the inch validators and fills
  // the boxes.
  setUnits(false);
}

bool TLabelEdit::millimetres() const {
  return mm_;
}

// Scaling happens only on a real change, so a repeated call does not scale twice. values_ keeps
// full precision, so 1 inch goes to 25.4 (shown as "25") and returns to exactly 1.0.
void TLabelEdit::setUnits(bool millimetres) {
  if (millimetres != mm_) {
    const double factor = millimetres ? kMillimetresPerInch : kInchesPerMillimetre;
    for (double& v : values_) v *= factor;
    mm_ = millimetres;
  }
  for (int i = 0; i < 8; ++i) {
    if (mm_) {
      // In millimetres only whole numbers from 0 to 999 are taken, at most three characters.
      edits_[i]->setValidator(new QIntValidator(0, 999, edits_[i]));
      edits_[i]->setMaxLength(3);
    } else {
      auto* v = new QDoubleValidator(0, 999.999, 3, edits_[i]);
      v->setNotation(QDoubleValidator::StandardNotation);
      v->setLocale(QLocale::c());
      edits_[i]->setValidator(v);
      edits_[i]->setMaxLength(7);
    }
    showLength(i);
  }
}

void TLabelEdit::showLength(int i) {
  // Millimetres show rounded to whole numbers; inches go through inchText.
  edits_[i]->setText(mm_ ? QString::number(std::lround(values_[i])) : inchText(values_[i]));
}

void TLabelEdit::takeTyped(int i) {
  bool ok = false;
  const double v = edits_[i]->text().trimmed().toDouble(&ok);
  // Text that does not parse, such as an empty box, stores 0.
  values_[i] = ok ? v : 0;
}

void TLabelEdit::leaveWidth() {
  // The pitch is only ever raised, never lowered. For example, width 2.75 over pitch 2.625 sets
  // the pitch to 2.75.
  if (values_[kWidth] > values_[kHorizPitch]) {
    values_[kHorizPitch] = values_[kWidth];
    showLength(kHorizPitch);
  }
}

void TLabelEdit::leaveHeight() {
  if (values_[kHeight] > values_[kVertPitch]) {
    values_[kVertPitch] = values_[kHeight];
    showLength(kVertPitch);
  }
}

void TLabelEdit::paperPicked(int index) {
  if (index < 0 || index >= int(paperCodes().size())) return;
  const PaperCode& p = paperCodes()[index];
  // Entries without a size leave the typed size as it is, but Ok still writes their paper code.
  if (!p.hasSize) return;
  // Taken from the table in the unit on display, so no conversion is needed.
  values_[kPaperWidth] = mm_ ? p.widthMm : p.widthInches;
  values_[kPaperHeight] = mm_ ? p.heightMm : p.heightInches;
  showLength(kPaperWidth);
  showLength(kPaperHeight);
}

void TLabelEdit::okClick() {
  // A box being typed in is left first, so that its pitch rule applies.
  QWidget* focused = focusWidget();
  if (focused == edits_[kWidth]) leaveWidth();
  if (focused == edits_[kHeight]) leaveHeight();
  // Moving focus fires the box's editingFinished now; the rule was already applied above, so that
  // second call changes nothing.
  shape_->setFocus();
  LabelDefinition d = def_;
  std::array<double, 8> inches{};
  for (int i = 0; i < 8; ++i) {
    // In inches the values are taken as shown; millimetres are whole as
    // shown and converted.
    inches[i] = mm_ ? round3(std::lround(values_[i]) * kInchesPerMillimetre) : round3(values_[i]);
  }
  // For example, a width shown as 25 mm gives 25 × 0.03937 = 0.98425, stored as 0.984.
  d.labelWidth = float(inches[kWidth]);
  d.labelHeight = float(inches[kHeight]);
  d.horizPitch = float(inches[kHorizPitch]);
  d.vertPitch = float(inches[kVertPitch]);
  d.leftMargin = float(inches[kLeft]);
  d.topMargin = float(inches[kTop]);
  d.sheetWidth = float(inches[kPaperWidth]);
  d.sheetDepth = float(inches[kPaperHeight]);
  d.across = across_->value();
  d.down = down_->value();
  // With no entry picked, the incoming paper code is kept.
  if (paper_->currentIndex() >= 0) d.paperSize = paperCodes()[paper_->currentIndex()].code;
  static const char* const kShapes[] = {"RR", "SR", "EL"};
  // The combo index maps to the codes in the order of the items; the clamp maps an index of -1 to
  // "RR".
  d.shape = kShapes[std::clamp(shape_->currentIndex(), 0, 2)];
  // The entry rules first, then what any stock must meet to print.
  QString problem = ValidLabel(d);
  if (problem.isEmpty()) problem = stockProblem(d);
  if (!problem.isEmpty()) {
    ui_.infoBox(problem);
    return;
  }
  // def_ changes only here, so a refused Ok leaves result() holding the incoming definition.
  def_ = d;
  accept();
}

}  // namespace labels
