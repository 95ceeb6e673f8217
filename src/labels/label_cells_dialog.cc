// TSelectSpecificLabels and SheetPicture: see label_cells_dialog.h.
#include "labels/label_cells_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/help_buttons.h"
#include "platform/printers.h"
#include "platform/ui.h"

namespace labels {

// The picture keeps its own copy of the definition and only a pointer to the selection. The
// selection must outlive the widget; the dialog passes a pointer to its own cells_.
SheetPicture::SheetPicture(const LabelDefinition& def, CellSelection* cells, QWidget* parent)
    : QWidget(parent), def_(def), cells_(cells) {
  setObjectName(QStringLiteral("PagePanel"));
  // Letter fits as it is; wider or taller sheets widen the panel.
  const int w = t(std::max(8.5, double(def.sheetWidth))) + 20;
  const int h = t(std::max(11.0, double(def.sheetDepth))) + 20;
  setFixedSize(w, h);
}

// The result is truncated, not rounded: 0.188 inch is 3.6096 pixels, which becomes 3. Every length
// is truncated on its own, so pixel positions can drift a little from the sums that cellOrigin
// computes in inches.
int SheetPicture::t(double inches) {
  return static_cast<int>(inches * kSheetPictureScale);
}

// A QRect built from two corner points includes the bottom-right point, so this rectangle is
// t(sheetWidth) + 1 pixels wide.
QRect SheetPicture::sheetRect() const {
  return QRect(QPoint(10, 10), QPoint(t(def_.sheetWidth) + 10, t(def_.sheetDepth) + 10));
}

// This repeats cellOrigin in picture pixels. For Avery 5160, column 2 gives t(0.188) + 2 *
// t(2.765) + 10 = 3 + 106 + 10 = 119, and the width is t(2.625) = 50.
QRect SheetPicture::cellPictureRect(int c, int r) const {
  int left = t(def_.leftMargin) + c * t(def_.horizPitch) + 10;
  int top = t(def_.topMargin) + r * t(def_.vertPitch) + 10;
  // The column count is halved with integer division. With across = 3, columns 1 and 2 get the
  // extra offset.
  if (def_.midExtraX > 0 && c >= def_.across / 2) left += t(def_.midExtraX);
  if (def_.midExtraY > 0 && r >= def_.down / 2) top += t(def_.midExtraY);
  return QRect(left, top, t(def_.labelWidth), t(def_.labelHeight));
}

// Cells are scanned row by row, and the first cell containing the point wins. The result uses the
// same row * across + column numbering as the selection. Margins and gaps give -1.
int SheetPicture::cellAt(const QPoint& p) const {
  for (int r = 0; r < def_.down; ++r) {
    for (int c = 0; c < def_.across; ++c) {
      if (cellPictureRect(c, r).contains(p)) return r * def_.across + c;
    }
  }
  return -1;
}

void SheetPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(sheetRect());
  for (int r = 0; r < def_.down; ++r) {
    for (int c = 0; c < def_.across; ++c) {
      const size_t i = size_t(r * def_.across + c);
      // A cell shows red only if its index lies inside the selection and that entry is set. Cells
      // beyond the selection's end are drawn white.
      p.setBrush(i < cells_->size() && (*cells_)[i] ? QColor(Qt::red) : QColor(Qt::white));
      p.drawRect(cellPictureRect(c, r));
    }
  }
}

void SheetPicture::mousePressEvent(QMouseEvent* event) {
  const int i = cellAt(event->position().toPoint());
  // Clicks outside every cell, or on a cell that the selection does not cover, change nothing.
  if (i < 0 || i >= static_cast<int>(cells_->size())) return;
  (*cells_)[i] = !(*cells_)[i];
  // Only the toggled cell is repainted. The rect is grown by one pixel on each side so its black
  // outline is redrawn too.
  update(cellPictureRect(i % def_.across, i / def_.across).adjusted(-1, -1, 1, 1));
}

// The dialog works on its own copy of the selection. Callers read cells() and copies() after the
// dialog has been accepted.
TSelectSpecificLabels::TSelectSpecificLabels(const LabelDefinition& def, const CellSelection& cells,
                                             int copies, bool presort, platform::Printers* printers,
                                             platform::Ui& ui, platform::Help* help,
                                             QWidget* parent)
    : QDialog(parent), def_(def), cells_(cells), printers_(printers), ui_(ui) {
  setObjectName(QStringLiteral("TSelectSpecificLabels"));
  setWindowTitle(QStringLiteral("Labels Print"));
  // A shorter selection is padded with true, so cells it lacked start out marked for printing. A
  // longer selection is kept unchanged.
  if (static_cast<int>(cells_.size()) < kCellSelectionSize) cells_.resize(kCellSelectionSize, true);
  auto* layout = new QVBoxLayout(this);
  setWhatsThis(
      QStringLiteral("Chooses the labels of the sheet to print on, so that a sheet "
                     "already partly used can go through the printer again."));
  auto* title = new QLabel(QStringLiteral("Click on the labels to print (red) or skip (white)"));
  layout->addWidget(title);
  // The picture and selectAll/selectNone all modify this same cells_.
  picture_ = new SheetPicture(def_, &cells_, this);
  picture_->setWhatsThis(QStringLiteral("Click a label to print on it or to leave it empty."));
  layout->addWidget(picture_, 0, Qt::AlignCenter);

  auto* buttons = new QHBoxLayout;
  auto* all = new QPushButton(QStringLiteral("&All"), this);
  all->setObjectName(QStringLiteral("AllButton"));
  auto* none = new QPushButton(QStringLiteral("&None"), this);
  none->setObjectName(QStringLiteral("NoneButton"));
  all->setWhatsThis(QStringLiteral("Marks every label of the sheet to be printed on."));
  none->setWhatsThis(
      QStringLiteral("Clears every label, so that you can click just the few to print on."));
  buttons->addWidget(all);
  buttons->addWidget(none);
  layout->addLayout(buttons);
  connect(all, &QPushButton::clicked, this, &TSelectSpecificLabels::selectAll);
  connect(none, &QPushButton::clicked, this, &TSelectSpecificLabels::selectNone);

  auto* grid = new QGridLayout;
  copiesCaption_ = new QLabel(QStringLiteral("Number of each label to print"), this);
  copies_ = new QSpinBox(this);
  copies_->setObjectName(QStringLiteral("CopiesEdit"));
  copies_->setRange(1, 99);
  copies_->setWhatsThis(
      QStringLiteral("How many labels each record gets, one after the other (1 to 99)."));
  // A copies value outside 1..99 is clamped instead of being rejected.
  copies_->setValue(std::clamp(copies, 1, 99));
  grid->addWidget(copiesCaption_, 0, 0);
  grid->addWidget(copies_, 0, 1);
  // Presort prints every label once.
  copiesCaption_->setVisible(!presort);
  copies_->setVisible(!presort);
  printerList_ = new QComboBox(this);
  printerList_->setObjectName(QStringLiteral("PrinterList"));
  printerList_->setWhatsThis(QStringLiteral("The printer the labels go to."));
  if (printers_) {
    printerList_->addItems(printers_->printerNames());
    // If the current printer is not in the list, findText returns -1 and no entry is shown as
    // chosen.
    printerList_->setCurrentIndex(printerList_->findText(printers_->currentPrinter()));
  }
  // textActivated only fires when the user picks an entry. Filling the list above therefore never
  // changes the printer.
  connect(printerList_, &QComboBox::textActivated, this, [this](const QString& name) {
    if (printers_) printers_->selectPrinter(name);
  });
  grid->addWidget(new QLabel(QStringLiteral("Printer"), this), 1, 0);
  grid->addWidget(printerList_, 1, 1);
  layout->addLayout(grid);

  auto* bottom = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("Ok"), this);
  ok->setObjectName(QStringLiteral("OkButton"));
  ok->setDefault(true);
  ok->setWhatsThis(QStringLiteral(
      "Goes on to print, or preview, the marked labels. At least one must be marked."));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  cancel->setWhatsThis(QStringLiteral("Closes this window without printing anything."));
  const platform::HelpButtons helpButtons = platform::makeHelpButtons(
      this, help, kLabelCellsHelpContext,
      QStringLiteral("Opens help on choosing the labels of the sheet to print on."));
  bottom->addWidget(helpButtons.mouseHelp);
  bottom->addStretch();
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  bottom->addWidget(helpButtons.help);
  layout->addLayout(bottom);
  // OK goes to the overridden accept, which keeps the dialog open while nothing is marked.
  connect(ok, &QPushButton::clicked, this, &TSelectSpecificLabels::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TSelectSpecificLabels::copies() const {
  return std::max(1, copies_->value());
}

// Only the indices of this sheet that the selection covers are set. Entries past cellCount keep
// their values.
void TSelectSpecificLabels::selectAll() {
  const int n = std::min<int>(cellCount(def_), static_cast<int>(cells_.size()));
  for (int i = 0; i < n; ++i) cells_[i] = true;
  picture_->update();
}

// After None, OK is refused until at least one cell has been clicked.
void TSelectSpecificLabels::selectNone() {
  const int n = std::min<int>(cellCount(def_), static_cast<int>(cells_.size()));
  for (int i = 0; i < n; ++i) cells_[i] = false;
  picture_->update();
}

void TSelectSpecificLabels::accept() {
  // The check goes through anyCellSelected for this definition. When it fails, an info box is
  // shown and the dialog stays open.
  if (!anyCellSelected(cells_, def_)) {
    ui_.infoBox(QStringLiteral("You must select at least one card to print"));
    return;
  }
  QDialog::accept();
}

}  // namespace labels
