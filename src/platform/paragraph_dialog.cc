#include "platform/paragraph_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace platform {
namespace {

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

ParagraphSettings ParagraphSettings::of(const QTextBlockFormat& format) {
  return {format.textIndent(), format.leftMargin(), format.rightMargin(), format.topMargin(),
          format.bottomMargin()};
}

QTextBlockFormat ParagraphSettings::appliedTo(QTextBlockFormat format) const {
  format.setTextIndent(firstLineIndent);
  format.setLeftMargin(leftIndent);
  format.setRightMargin(rightIndent);
  format.setTopMargin(spaceBefore);
  format.setBottomMargin(spaceAfter);
  return format;
}

ParagraphDialog::ParagraphDialog(const ParagraphSettings& s, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Paragraph Settings"));
  const QString in = QStringLiteral(" in");
  const QString pt = QStringLiteral(" pt");
  // Indents are shown in inches and kept in points; a first line may hang
  // out to the left of the paragraph.
  firstLine_ = lengthBox(-10, 10, 2, 0.05, in, s.firstLineIndent / 72.0);
  left_ = lengthBox(0, 20, 2, 0.05, in, s.leftIndent / 72.0);
  right_ = lengthBox(0, 20, 2, 0.05, in, s.rightIndent / 72.0);
  before_ = lengthBox(0, 1000, 1, 1, pt, s.spaceBefore);
  after_ = lengthBox(0, 1000, 1, 1, pt, s.spaceAfter);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&First line indent:"), firstLine_);
  form->addRow(QStringLiteral("&Left indent:"), left_);
  form->addRow(QStringLiteral("&Right indent:"), right_);
  form->addRow(QStringLiteral("Space &before:"), before_);
  form->addRow(QStringLiteral("Space &after:"), after_);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons_);
}

ParagraphSettings ParagraphDialog::settings() const {
  return {firstLine_->value() * 72.0, left_->value() * 72.0, right_->value() * 72.0,
          before_->value(), after_->value()};
}

}  // namespace platform
