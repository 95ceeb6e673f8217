// TCountZipCodes: see count_zip_codes_dialog.h.
#include "reports/count_zip_codes_dialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "data/printer_ready.h"
#include "platform/help.h"
#include "platform/ui.h"
#include "platform/window_buttons.h"
#include "reports/zip_report.h"

namespace reports {

namespace {

// The record count changes every hundred records, thousands of times a
// second on a large file: repainting each would cost more than the reading.
constexpr int kCountRepaintMs = 40;

}  // namespace

// The count is built on the context's cursor and ui, so it reads the records the main window's
// cursor holds.
TCountZipCodes::TCountZipCodes(const ReportWindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context), count_(*context.cursor, *context.services.ui) {
  setObjectName(QStringLiteral("TCountZipCodes"));
  setWindowTitle(QStringLiteral("Count Zip Codes"));
  setWhatsThis(QStringLiteral(
      "Counts how many records carry each ZIP code, for the records the main window shows."));
  auto* layout = new QVBoxLayout(this);
  whatDoing_ =
      new QLabel(QStringLiteral("Counting the number of occurrences of each zip code:"), this);
  whatDoing_->setObjectName(QStringLiteral("WhatDoing"));
  whatDoing_->setWhatsThis(QStringLiteral("What the window is doing."));
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("StatusLabel"));
  status_->setMinimumWidth(300);
  status_->setWhatsThis(QStringLiteral("How far the count has come."));
  // Status and Cancel show only while counting; DoTheSort shows and hides them.
  status_->hide();
  cancel_ =
      platform::pushButton(this, "CancelButton", QStringLiteral("Cancel"),
                           QStringLiteral("Stops the count after asking; the window then closes."));
  cancel_->hide();
  connect(cancel_, &QPushButton::clicked, this, &TCountZipCodes::CancelButtonClick);
  layout->addWidget(whatDoing_);
  layout->addWidget(status_);
  layout->addWidget(cancel_, 0, Qt::AlignCenter);

  livePanel_ = new QWidget(this);
  livePanel_->setObjectName(QStringLiteral("LivePanel"));
  livePanel_->setWhatsThis(
      QStringLiteral("When the count is done: print or preview the number of records for each "
                     "ZIP code."));
  auto* buttons = new QHBoxLayout(livePanel_);
  QPushButton* print =
      platform::pushButton(livePanel_, "PrintButton", QStringLiteral("Print"),
                           QStringLiteral("Prints the count, four columns a page."));
  QPushButton* preview =
      platform::pushButton(livePanel_, "Previewbutton", QStringLiteral("Preview"),
                           QStringLiteral("Shows the count's report on screen."));
  QPushButton* setup =
      platform::pushButton(livePanel_, "PrinterSetup", QStringLiteral("Printer Setup"),
                           QStringLiteral("Chooses the printer and its paper."));
  QPushButton* ok = platform::pushButton(livePanel_, "Returnbutton", QStringLiteral("Ok"),
                                         QStringLiteral("Closes this window."));
  ok->setDefault(true);
  QPushButton* help = platform::pushButton(livePanel_, "HelpButton", QStringLiteral("&Help"),
                                           QStringLiteral("Shows help about counting ZIP codes."));
  buttons->addStretch();
  for (QPushButton* b : {print, preview, setup, ok, help}) buttons->addWidget(b);
  layout->addWidget(livePanel_);
  // The button panel appears only once a count has run; until then the window holds just the
  // progress.
  livePanel_->hide();
  connect(print, &QPushButton::clicked, this, [this] { DoThePrintJob(false); });
  connect(preview, &QPushButton::clicked, this, [this] { DoThePrintJob(true); });
  connect(setup, &QPushButton::clicked, this, &TCountZipCodes::PrinterSetupClick);
  // Ok and every other way of closing go through done(), which forgets the count.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  const auto showHelp = [this] {
    if (context_.help) context_.help->showContext(kCountZipCodesHelpContext);
  };
  connect(help, &QPushButton::clicked, this, showHelp);
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, showHelp);
}

TCountZipCodes::~TCountZipCodes() = default;

void TCountZipCodes::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // started_ makes the count start only on the first show, not each time the window is shown
  // again.
  if (!started_) {
    started_ = true;
    // After the window is on screen, so the progress is seen from the start.
    QTimer::singleShot(0, this, [this] {
      // Skips counting again when a finished count is already there.
      if (!count_.finished()) DoTheSort();
    });
  }
}

void TCountZipCodes::SetStatusLabel(const QString& text) {
  const bool recordCount = text.startsWith(QLatin1String("Reading record "));
  // Only "Reading record" texts are held back, and only within kCountRepaintMs of the last shown
  // text. At ten thousand records a second one arrives every 10 ms, so about three in four are
  // skipped. Other texts always show.
  if (recordCount && shownAt_.isValid() && shownAt_.elapsed() < kCountRepaintMs) return;
  status_->setText(text);
  shownAt_.start();
}

void TCountZipCodes::DoTheSort() {
  // processEvents inside the count can deliver clicks that lead here again, such as Print;
  // counting_ turns them away.
  if (counting_) return;
  counting_ = true;
  cancelAsked_ = false;
  livePanel_->hide();
  cancel_->show();
  status_->clear();
  status_->show();
  ZipCodeCount::Hooks hooks;
  hooks.status = [this](const QString& text) { SetStatusLabel(text); };
  hooks.letEventsRun = [this] {
    // Pending events run here, so a Cancel click reaches CancelButtonClick, whose answer comes
    // back through cancelAsked_.
    QCoreApplication::processEvents();
    return cancelAsked_;
  };
  const ZipCodeCount::Outcome outcome = count_.DoTheSort(hooks);
  counting_ = false;
  // When completed, the window beeps and invites printing. When cancelled or failed, reject is
  // queued to run after this method returns, so the lines below still run first.
  if (outcome == ZipCodeCount::Outcome::kCompleted) {
    context_.services.ui->beep();
    whatDoing_->setText(QStringLiteral("Finished counting. Press Print or Preview for the report"));
  } else {
    // No report without a count: the window goes.
    QTimer::singleShot(0, this, &QDialog::reject);
  }
  livePanel_->show();
  cancel_->hide();
  status_->hide();
}

void TCountZipCodes::CancelButtonClick() {
  // Clicks outside a count are ignored. The count stops at its next pump only when the user
  // answers yes.
  if (!counting_) return;
  if (context_.services.ui->yesNoBox(QStringLiteral("Cancel Count?"), QStringLiteral("CANCEL")))
    cancelAsked_ = true;
}

platform::PrintCanvas& TCountZipCodes::printer() {
  // Made on the first print or setup and kept for the window's life, so a setup choice holds for
  // later prints.
  if (!printer_) printer_ = makeWindowPrinter(context_);
  return *printer_;
}

void TCountZipCodes::DoThePrintJob(bool preview) {
  if (!count_.finished()) {
    DoTheSort();
    // A cancelled or failed count leaves no lines, so nothing is printed.
    if (!count_.finished()) return;
  }
  platform::Ui& ui = *context_.services.ui;
  // The printer check runs only when the context has printer services.
  if (context_.services.printers && !data::printerReady(*context_.services.printers, ui)) return;
  printing::PrintServices services = context_.services;
  // A copy of the services with this window as main window and with the context's help; the
  // context itself is left unchanged.
  services.mainWindow = this;
  services.help = context_.help;
  reports::DoThePrintJob(count_.lines(), preview, ui, services, context_.hooks, &endLine_,
                         &printer());
}

void TCountZipCodes::PrinterSetupClick() {
  printerSetup(context_, printer());
}

void TCountZipCodes::done(int result) {
  // The lines live as long as the window.
  count_.clear();
  QDialog::done(result);
}

}  // namespace reports
