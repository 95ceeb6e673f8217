/*
 * Builds the "Envelope Print" dialog, which shows the printer's current name, bin, paper and
 * orientation beside the feed's picture and description, with a red warning under them when the
 * sheet does not match the envelope. The constructor lays out empty labels, then fills them
 * through showPrinter and showFeed. The two buttons change the canvas or the dialog's own copy of
 * the feed and then call those two again, so the labels and the warning follow each change.
 * envelopePrePrint runs the dialog modally and writes the feed back only on Ok.
 */
#include "envelopes/envelope_preprint_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/placement.h"
#include "envelopes/envelope_dialogs.h"
#include "envelopes/envelope_sizes.h"
#include "platform/help_buttons.h"
#include "platform/print_canvas.h"

namespace envelopes {

namespace {

// An empty label with an object name so it can be found by name; showPrinter and showFeed set its
// text later.
QLabel* value(const char* name, QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

}  // namespace

TEnvelopePrePrint::TEnvelopePrePrint(platform::PrintCanvas& canvas, const EnvelopeFeed& feed,
                                     int sizeCode, platform::Help* help, QWidget* parent)
    : QDialog(parent), canvas_(canvas), feed_(feed), code_(sizeCode), help_(help) {
  setObjectName(QStringLiteral("TEnvelopePrePrint"));
  setWindowTitle(QStringLiteral("Envelope Print"));
  auto* layout = new QVBoxLayout(this);
  auto* panels = new QHBoxLayout;

  auto* printerBox = new QGroupBox(QStringLiteral("Printer Setup"), this);
  printerBox->setObjectName(QStringLiteral("PrinterSetupPanel"));
  printerBox->setWhatsThis(QStringLiteral("The printer the envelopes go to, as it is set now."));
  auto* form = new QFormLayout(printerBox);
  printer_ = value("PrinterName", printerBox);
  source_ = value("SourceName", printerBox);
  paper_ = value("PaperName", printerBox);
  orientation_ = value("OrientationName", printerBox);
  form->addRow(QStringLiteral("Printer:"), printer_);
  form->addRow(QStringLiteral("Source:"), source_);
  form->addRow(QStringLiteral("Paper:"), paper_);
  form->addRow(QStringLiteral("Orientation:"), orientation_);
  auto* setup = new QPushButton(QStringLiteral("Printer &Setup"), printerBox);
  setup->setObjectName(QStringLiteral("PrinterSetupButton"));
  setup->setWhatsThis(QStringLiteral("Chooses the printer's paper and orientation."));
  // Without this a push button in a QDialog is auto-default, and Enter could open printer setup
  // instead of pressing Ok.
  setup->setAutoDefault(false);
  connect(setup, &QPushButton::clicked, this, &TEnvelopePrePrint::printerSetupClick);
  form->addRow(setup);
  panels->addWidget(printerBox);

  auto* feedBox = new QGroupBox(QStringLiteral("Paper Feed"), this);
  feedBox->setObjectName(QStringLiteral("PaperFeedPanel"));
  feedBox->setWhatsThis(QStringLiteral("How the envelopes go into the printer."));
  auto* feedLayout = new QHBoxLayout(feedBox);
  picture_ = value("FeedPicture", feedBox);
  description_ = value("FeedDescription", feedBox);
  auto* feedColumn = new QVBoxLayout;
  feedColumn->addWidget(description_);
  auto* feedButton = new QPushButton(QStringLiteral("Paper &Feed Method"), feedBox);
  feedButton->setObjectName(QStringLiteral("PaperFeedButton"));
  feedButton->setWhatsThis(QStringLiteral("Tells how you put envelopes into the printer."));
  feedButton->setAutoDefault(false);
  connect(feedButton, &QPushButton::clicked, this, &TEnvelopePrePrint::paperFeedClick);
  feedColumn->addStretch();
  feedColumn->addWidget(feedButton);
  feedLayout->addWidget(picture_);
  feedLayout->addLayout(feedColumn);
  panels->addWidget(feedBox);
  layout->addLayout(panels);

  warning_ = value("SizeWarning", this);
  // The warning text may carry "\r\n" breaks, and they are turned into plain "\n" for the label.
  warning_->setText(QString(kEnvelopeSheetWarning).replace(QStringLiteral("\r\n"), "\n"));
  warning_->setStyleSheet(QStringLiteral("color: red"));
  warning_->setWhatsThis(
      QStringLiteral("The printer's paper is not the envelope's size. You may still print."));
  // Keeping the size while hidden stops the dialog from growing and shrinking each time
  // showPrinter toggles the warning.
  QSizePolicy keep = warning_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  warning_->setSizePolicy(keep);
  layout->addWidget(warning_);

  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("OkButton"));
  ok->setWhatsThis(QStringLiteral("Goes on to print the envelopes."));
  auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  cancel->setWhatsThis(QStringLiteral("Prints nothing."));
  const platform::HelpButtons h =
      platform::makeHelpButtons(this, help, kEnvelopePrePrintHelpContext,
                                QStringLiteral("Opens help on printing envelopes."));
  // The help button joins the button box in the help role, and the mouse-help button sits beside
  // the box in the bottom row.
  buttons->addButton(h.help, QDialogButtonBox::HelpRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(h.mouseHelp);
  bottom->addWidget(buttons);
  layout->addLayout(bottom);

  // Filling comes last because showPrinter sets the visibility of warning_, which must exist by
  // then.
  showPrinter();
  showFeed();
}

bool TEnvelopePrePrint::warningShown() const {
  // isHidden reflects setVisible even before the dialog is on screen, while isVisible would be
  // false until it is shown.
  return !warning_->isHidden();
}

void TEnvelopePrePrint::showPrinter() {
  printer_->setText(canvas_.printerName());
  source_->setText(canvas_.binName());
  paper_->setText(canvas_.paperName());
  orientation_->setText(canvas_.orientation() == QPageLayout::Landscape
                            ? QStringLiteral("Landscape")
                            : QStringLiteral("Portrait"));
  // The mismatch is judged on every refresh from the size code's envelope inches against the
  // canvas page inches, so a new paper choice can hide or show the warning.
  warning_->setVisible(envelopeSheetMismatch(envelopeWidth(code_), envelopeHeight(code_),
                                             canvas_.pageWidthInches(),
                                             canvas_.pageHeightInches()));
}

void TEnvelopePrePrint::showFeed() {
  picture_->setPixmap(QPixmap::fromImage(envelopeFeedPicture(feed_)));
  description_->setText(feedDescription(feed_).replace(QStringLiteral("\r\n"), "\n"));
}

void TEnvelopePrePrint::printerSetupClick() {
  canvas_.showPrinterSetupDialog();
  // The canvas is re-read after the setup dialog so that the labels and the mismatch test see the
  // new printer choices.
  canvas_.refreshPrinter();
  showPrinter();
}

void TEnvelopePrePrint::paperFeedClick() {
  // The feed dialog edits a copy, and feed_ changes only when it is accepted.
  TEnvelopeFeed dialog(feed_, help_, this);
  data::centerForm(&dialog, this);
  if (dialog.exec() != QDialog::Accepted) return;
  feed_ = dialog.feed();
  // The new feed can change the canvas orientation, so the printer labels and warning are
  // refreshed before the feed picture.
  setFeedOrientation(canvas_, code_, feed_);
  showPrinter();
  showFeed();
}

// feed must point to a valid feed because it is dereferenced. On Cancel *feed is left alone, but
// any printer setup made in the dialog stays on the canvas.
bool envelopePrePrint(platform::PrintCanvas& canvas, EnvelopeFeed* feed, int sizeCode,
                      platform::Help* help, QWidget* parent) {
  TEnvelopePrePrint dialog(canvas, *feed, sizeCode, help, parent);
  if (parent) data::centerForm(&dialog, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  *feed = dialog.feed();
  return true;
}

}  // namespace envelopes
