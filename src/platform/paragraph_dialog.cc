/*
 * ParagraphSettings carries a paragraph's indents and spacing in points between a QTextBlockFormat
 * and ParagraphDialog. The dialog shows the three indents in inches or centimetres and the spacing
 * and line height in points. shownPointsPerUnit_ records the unit the indent boxes hold now, so a
 * change of unit rescales them. settings converts the boxes back to points and gives the original
 * value for any box still showing it. Its result is meant to be passed through appliedTo onto the
 * block's format.
 */
#include "platform/paragraph_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/help_buttons.h"

namespace platform {
namespace {

// The range and the decimals are set before the value, so the starting value is clamped and
// rounded to what the box can show.
QDoubleSpinBox* lengthBox(double min, double max, int decimals, double step, const QString& suffix,
                          double value) {
  auto* box = new QDoubleSpinBox;
  box->setRange(min, max);
  box->setDecimals(decimals);
  box->setSingleStep(step);
  box->setSuffix(suffix);
  box->setValue(value);
  return box;
}

}  // namespace

namespace {

// Only minimum and fixed heights are given in points. Single and proportional heights are not, so
// `of` reports them as 0.
bool inPoints(const QTextBlockFormat& format) {
  return format.lineHeightType() == QTextBlockFormat::MinimumHeight ||
         format.lineHeightType() == QTextBlockFormat::FixedHeight;
}

}  // namespace

ParagraphSettings ParagraphSettings::of(const QTextBlockFormat& format) {
  // The line height is 0 unless the format's height is in points.
  return {format.textIndent(), format.leftMargin(),   format.rightMargin(),
          format.topMargin(),  format.bottomMargin(), inPoints(format) ? format.lineHeight() : 0};
}

// Takes the format by value and returns the changed copy, so everything not set here stays as it
// came in.
QTextBlockFormat ParagraphSettings::appliedTo(QTextBlockFormat format) const {
  format.setTextIndent(firstLineIndent);
  format.setLeftMargin(leftIndent);
  format.setRightMargin(rightIndent);
  format.setTopMargin(spaceBefore);
  format.setBottomMargin(spaceAfter);
  // A positive height keeps a fixed type as fixed. Any other type, such as single or proportional,
  // becomes a minimum height.
  if (lineHeight > 0) {
    // An exact height read from a file stays exact.
    const auto type = format.lineHeightType() == QTextBlockFormat::FixedHeight
                          ? QTextBlockFormat::FixedHeight
                          : QTextBlockFormat::MinimumHeight;
    format.setLineHeight(lineHeight, type);
  } else if (inPoints(format)) {
    format.setLineHeight(0, QTextBlockFormat::SingleHeight);
  }
  return format;
}

// original_ is kept so settings can return exact values for boxes the user has not changed.
ParagraphDialog::ParagraphDialog(const ParagraphSettings& s, Help* help, QWidget* parent)
    : QDialog(parent), original_(s) {
  setWindowTitle(QStringLiteral("Paragraph Settings"));
  setWhatsThis(
      QStringLiteral("How far the paragraph at the cursor is indented and how much "
                     "space it has around its lines."));
  const QString pt = QStringLiteral(" pt");
  units_ = new QComboBox;
  units_->addItems({QStringLiteral("Inches"), QStringLiteral("Centimetres")});
  units_->setWhatsThis(QStringLiteral("Shows the indents below in inches or in centimetres."));
  // Indents are shown in inches or centimetres and kept in points; a first
  // line may hang out to the left of the paragraph. The ranges hold 25 cm.
  firstLine_ = lengthBox(-25, 25, 2, 0.05, QString(), s.firstLineIndent / 72.0);
  left_ = lengthBox(0, 50, 2, 0.05, QString(), s.leftIndent / 72.0);
  right_ = lengthBox(0, 50, 2, 0.05, QString(), s.rightIndent / 72.0);
  before_ = lengthBox(0, 1000, 1, 1, pt, s.spaceBefore);
  after_ = lengthBox(0, 1000, 1, 1, pt, s.spaceAfter);
  // At its minimum of 0 the box shows "Automatic" instead of a number.
  lineHeight_ = lengthBox(0, 1000, 1, 1, pt, s.lineHeight);
  lineHeight_->setSpecialValueText(QStringLiteral("Automatic"));
  firstLine_->setWhatsThis(QStringLiteral(
      "How much further in the first line starts than the rest of the paragraph. A value below "
      "zero lets the first line stick out to the left, as in a numbered list."));
  left_->setWhatsThis(QStringLiteral("The space between the left margin and the paragraph."));
  right_->setWhatsThis(QStringLiteral("The space between the paragraph and the right margin."));
  before_->setWhatsThis(
      QStringLiteral("Empty space above the paragraph, in points (72 points "
                     "make an inch)."));
  after_->setWhatsThis(
      QStringLiteral("Empty space below the paragraph, in points (72 points "
                     "make an inch)."));
  lineHeight_->setWhatsThis(QStringLiteral(
      "The height of each line, in points. Automatic makes each line as high as its largest "
      "letters need."));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Units:"), units_);
  form->addRow(QStringLiteral("&First line indent:"), firstLine_);
  form->addRow(QStringLiteral("&Left indent:"), left_);
  form->addRow(QStringLiteral("&Right indent:"), right_);
  form->addRow(QStringLiteral("Space &before:"), before_);
  form->addRow(QStringLiteral("Space &after:"), after_);
  form->addRow(QStringLiteral("Line &height:"), lineHeight_);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons_->button(QDialogButtonBox::Ok)
      ->setWhatsThis(QStringLiteral("Gives the paragraph these settings."));
  buttons_->button(QDialogButtonBox::Cancel)
      ->setWhatsThis(QStringLiteral("Closes the window and leaves the paragraph as it was."));
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  const HelpButtons helpButtons =
      makeHelpButtons(this, help, kParagraphHelpContext,
                      QStringLiteral("Opens help on indents and the space around paragraphs."));
  buttons_->addButton(helpButtons.help, QDialogButtonBox::HelpRole);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(helpButtons.mouseHelp);
  bottom->addWidget(buttons_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(bottom);
  // Connected last, so setting up the boxes does not trigger a unit change.
  connect(units_, &QComboBox::currentIndexChanged, this, &ParagraphDialog::unitsPicked);
}

// Index 1 is Centimetres, at 72 / 2.54, which is about 28.35 points per centimetre.
double ParagraphDialog::pointsPerUnit() const {
  return units_->currentIndex() == 1 ? 72.0 / 2.54 : 72.0;
}

// The factor is the old points per unit over the new. Going from inches to centimetres gives 72 /
// 28.35 = 2.54, so 1.00 in becomes 2.54. The spacing boxes stay in points and are not touched.
void ParagraphDialog::unitsPicked() {
  const double factor = shownPointsPerUnit_ / pointsPerUnit();
  shownPointsPerUnit_ = pointsPerUnit();
  for (QDoubleSpinBox* box : {firstLine_, left_, right_}) box->setValue(box->value() * factor);
}

ParagraphSettings ParagraphDialog::settings() const {
  // A box that still shows the value it came with keeps it exactly: the
  // boxes round to their decimals.
  auto points = [](const QDoubleSpinBox* box, double original, double unit) {
    // The tolerance is half the last shown decimal, plus a little for floating-point error. Two
    // decimals give 0.005.
    const double shown = 0.5 * std::pow(10.0, -box->decimals()) + 1e-9;
    // For example, a 10 pt left indent shows as 0.14 in (10 / 72 = 0.1389). The difference from
    // 0.14 is 0.0011, which is within 0.005, so 10 is kept instead of 0.14 x 72 = 10.08.
    return std::abs(box->value() - original / unit) <= shown ? original : box->value() * unit;
  };
  // The indents use the current unit. The spacing boxes already hold points, so they use 1.
  const double unit = pointsPerUnit();
  return {points(firstLine_, original_.firstLineIndent, unit),
          points(left_, original_.leftIndent, unit),
          points(right_, original_.rightIndent, unit),
          points(before_, original_.spaceBefore, 1),
          points(after_, original_.spaceAfter, 1),
          points(lineHeight_, original_.lineHeight, 1)};
}

}  // namespace platform
