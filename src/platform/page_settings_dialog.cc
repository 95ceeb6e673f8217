/*
 * Shows a PageLayout's paper size and margins in inch spin boxes, with a paper list of Letter,
 * Legal, A4 and Custom, and gives back a PageLayout in twips. Picking a paper fills in the width
 * and height through paperPicked. Editing the width or height re-picks the matching paper through
 * sizeEdited, and the picking_ flag stops the two from undoing each other. Each change ends in
 * check, which asks problem, which reads pageLayout, so the red note and the Ok button always
 * judge the twips the caller would get. A box still showing its incoming value gives back the
 * original twips rather than a rounded one.
 */
#include "platform/page_settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "platform/help_buttons.h"

namespace platform {
namespace {

// One named paper: its label in the list and its size in twips.
struct Paper {
  const char* name;
  int width;  // twips
  int height;
};

// The papers letters are written on; anything else is a custom size.
constexpr Paper kPapers[] = {
    {"Letter", 12240, 15840},
    {"Legal", 12240, 20160},
    {"A4", 11906, 16838},
};
// Added after the papers, so its index is the number of papers (3) and any index from there on
// counts as custom.
const QString kCustom = QStringLiteral("Custom");

// Example: A4's width of 11906 twips is 8.268 inches, which a two-decimal box shows as 8.27.
double inches(int twips) {
  return twips / 1440.0;
}

// Rounds to the nearest twip. For example, 8.27 inches is 11908.8 twips, which gives 11909.
int twips(double inches) {
  return qRound(inches * 1440.0);
}

// The boxes show hundredths of an inch (14.4 twips); a value that still
// shows as it came in keeps its exact twips.
bool showsAs(int twipsValue, const QDoubleSpinBox* box) {
  // Rounding to two decimals moves a value by at most 7.2 twips, so a gap of up to 8 still counts
  // as unchanged. For example, A4's 11906 against the 11909 read back from 8.27 differs by 3.
  return std::abs(twipsValue - twips(box->value())) <= 8;
}

// For example, a 1000-twip margin shows as 0.69 in, which reads back as 994 twips. That is within
// 8 of 1000, so 1000 is kept unless the user changes the box.
int valueOf(const QDoubleSpinBox* box, int original) {
  return showsAs(original, box) ? original : twips(box->value());
}

QDoubleSpinBox* inchBox(double max, double value) {
  auto* box = new QDoubleSpinBox;
  box->setRange(0, max);
  box->setDecimals(2);
  box->setSingleStep(0.1);
  box->setSuffix(QStringLiteral(" in"));
  box->setValue(value);
  return box;
}

}  // namespace

// original_ keeps the incoming layout so pageLayout can hand back its exact twips for boxes the
// user has not changed.
PageSettingsDialog::PageSettingsDialog(const PageLayout& page, Help* help, QWidget* parent)
    : QDialog(parent), original_(page) {
  setWindowTitle(QStringLiteral("Page Settings"));
  setWhatsThis(
      QStringLiteral("The size of the paper the letter is printed on and the empty "
                     "margins around its text."));
  paper_ = new QComboBox;
  for (const Paper& p : kPapers) paper_->addItem(QString::fromLatin1(p.name));
  paper_->addItem(kCustom);
  paper_->setWhatsThis(QStringLiteral(
      "The paper size. Choosing one fills in its width and height; Custom keeps the width and "
      "height you type."));
  // The paper boxes go up to 100 inches and the margin boxes up to 50.
  width_ = inchBox(100, inches(page.paperWidth));
  width_->setWhatsThis(QStringLiteral("The width of the paper, in inches."));
  height_ = inchBox(100, inches(page.paperHeight));
  height_->setWhatsThis(QStringLiteral("The height of the paper, in inches."));
  left_ = inchBox(50, inches(page.marginLeft));
  left_->setWhatsThis(
      QStringLiteral("The empty space between the paper's left edge and the "
                     "text, in inches."));
  right_ = inchBox(50, inches(page.marginRight));
  right_->setWhatsThis(
      QStringLiteral("The empty space between the text and the paper's right "
                     "edge, in inches."));
  top_ = inchBox(50, inches(page.marginTop));
  top_->setWhatsThis(QStringLiteral("The empty space above the text on every page, in inches."));
  bottom_ = inchBox(50, inches(page.marginBottom));
  bottom_->setWhatsThis(
      QStringLiteral("The empty space below the text on every page, in "
                     "inches."));
  problemLabel_ = new QLabel;
  problemLabel_->setStyleSheet(QStringLiteral("color: red"));
  problemLabel_->setWhatsThis(
      QStringLiteral("Says in red what is wrong with the paper or the margins. Ok can be "
                     "pressed again once it is put right."));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Paper:"), paper_);
  form->addRow(QStringLiteral("&Width:"), width_);
  form->addRow(QStringLiteral("&Height:"), height_);
  form->addRow(QStringLiteral("&Left margin:"), left_);
  form->addRow(QStringLiteral("&Right margin:"), right_);
  form->addRow(QStringLiteral("&Top margin:"), top_);
  form->addRow(QStringLiteral("&Bottom margin:"), bottom_);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons_->button(QDialogButtonBox::Ok)
      ->setWhatsThis(QStringLiteral("Gives the letter this paper and these margins. It cannot "
                                    "be pressed while the red note says what is wrong."));
  buttons_->button(QDialogButtonBox::Cancel)
      ->setWhatsThis(QStringLiteral("Closes the window and leaves the page as it was."));
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  const HelpButtons helpButtons =
      makeHelpButtons(this, help, kPageSettingsHelpContext,
                      QStringLiteral("Opens help on the letter's paper size and margins."));
  buttons_->addButton(helpButtons.help, QDialogButtonBox::HelpRole);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(helpButtons.mouseHelp);
  bottom->addWidget(buttons_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(problemLabel_);
  layout->addLayout(bottom);

  // Runs before any signal is connected, so no handler fires while the dialog is being built. It
  // also runs check, so the note and Ok reflect the incoming layout from the start.
  sizeEdited();  // names the paper the page is on
  // Connected only after the first pick, so selecting the starting paper does not overwrite the
  // incoming width and height.
  connect(paper_, &QComboBox::currentIndexChanged, this, &PageSettingsDialog::paperPicked);
  for (QDoubleSpinBox* box : {width_, height_}) {
    connect(box, &QDoubleSpinBox::valueChanged, this, &PageSettingsDialog::sizeEdited);
  }
  for (QDoubleSpinBox* box : {left_, right_, top_, bottom_}) {
    connect(box, &QDoubleSpinBox::valueChanged, this, &PageSettingsDialog::check);
  }
}

// While the width is being set, the height still belongs to the old paper. Without picking_,
// sizeEdited would match nothing at that point and switch the list to Custom.
void PageSettingsDialog::paperPicked() {
  const int i = paper_->currentIndex();
  // Custom (or no selection) leaves the boxes as they are.
  if (i < 0 || i >= static_cast<int>(std::size(kPapers))) return;  // custom: the size as it is
  picking_ = true;
  width_->setValue(inches(kPapers[i].width));
  height_->setValue(inches(kPapers[i].height));
  picking_ = false;
  check();
}

// The search starts at Custom and keeps the last paper whose width and height both show as the
// boxes' values. Letter and Legal share 8.5 in, so the height decides between them: 8.5 x 11
// matches Letter and 8.5 x 14 matches Legal.
void PageSettingsDialog::sizeEdited() {
  if (!picking_) {
    int index = paper_->findText(kCustom);
    for (int i = 0; i < static_cast<int>(std::size(kPapers)); ++i) {
      if (showsAs(kPapers[i].width, width_) && showsAs(kPapers[i].height, height_)) index = i;
    }
    // Blocks currentIndexChanged, so paperPicked does not rewrite the values the user just typed.
    const QSignalBlocker quiet(paper_);
    paper_->setCurrentIndex(index);
  }
  check();
}

// A named paper gives its table size. For example, A4 shown as 8.27 x 11.69 would read back as
// 11909 x 16834, but the table gives 11906 x 16838.
PageLayout PageSettingsDialog::pageLayout() const {
  PageLayout page;
  const int i = paper_->currentIndex();
  if (i >= 0 && i < static_cast<int>(std::size(kPapers))) {
    page.paperWidth = kPapers[i].width;  // exact, whatever the boxes rounded to
    page.paperHeight = kPapers[i].height;
  } else {
    page.paperWidth = valueOf(width_, original_.paperWidth);
    page.paperHeight = valueOf(height_, original_.paperHeight);
  }
  page.marginLeft = valueOf(left_, original_.marginLeft);
  page.marginRight = valueOf(right_, original_.marginRight);
  page.marginTop = valueOf(top_, original_.marginTop);
  page.marginBottom = valueOf(bottom_, original_.marginBottom);
  return page;
}

// Works on pageLayout's result, so the check applies to the twips the caller actually receives.
// Only a custom size can reach zero, since named papers always take their table size.
QString PageSettingsDialog::problem() const {
  const PageLayout p = pageLayout();
  if (p.paperWidth <= 0 || p.paperHeight <= 0) {
    return QStringLiteral("The paper needs a width and a height.");
  }
  // An inch of text at least, so a page holds a line.
  if (p.paperWidth - p.marginLeft - p.marginRight < 1440 ||
      p.paperHeight - p.marginTop - p.marginBottom < 1440) {
    return QStringLiteral("The margins must leave at least an inch for the text.");
  }
  return {};
}

// An empty problem clears the note and enables Ok.
void PageSettingsDialog::check() {
  const QString why = problem();
  problemLabel_->setText(why);
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(why.isEmpty());
}

}  // namespace platform
