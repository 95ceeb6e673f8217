/*
 * Shows a two-button choice between the template catalogue and stock typed by hand, read through
 * choice() once the dialog is accepted. The template button starts checked, so an unchanged Ok
 * answers kTemplate. The help and Ok row comes from the shared stock-window button maker.
 */
#include "labels/choose_label_layout_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "labels/stock_window_buttons.h"

namespace labels {

TChooseLabelLayout::TChooseLabelLayout(platform::Help* help, QWidget* parent) : QDialog(parent) {
  setObjectName("TChooseLabelLayout");
  setWindowTitle("Label Layout");
  setWhatsThis("Chooses how the label stock of the design is set.");
  templates_ = new QRadioButton("&Select layout from a list of templates", this);
  templates_->setObjectName("TemplateButton");
  templates_->setWhatsThis("Pick the stock from the catalogue of label products.");
  // One button is always checked, so choice() only needs to test the manual one.
  templates_->setChecked(true);
  manual_ = new QRadioButton("&Enter the layout values manually (user defined layout)", this);
  manual_->setObjectName("ManualButton");
  manual_->setWhatsThis(
      "Type the sizes of the label and the sheet yourself, for stock the catalogue lacks.");
  const StockWindowButtons buttons = makeStockWindowButtons(
      this, help, kChooseLabelLayoutHelpContext, "Opens the help page about label layouts.",
      "Goes on with the way chosen.");
  // Ok makes exec() return Accepted, the only result after which the caller reads choice().
  connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(templates_);
  layout->addWidget(manual_);
  layout->addLayout(buttons.row);
}

TChooseLabelLayout::Choice TChooseLabelLayout::choice() const {
  return manual_->isChecked() ? Choice::kManual : Choice::kTemplate;
}

}  // namespace labels
