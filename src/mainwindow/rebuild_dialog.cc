/*
 * Builds the shared rebuild window and keeps it from closing while a rebuild runs. A subclass
 * calls setRunning(true) before its work and setRunning(false) after it. While running_ is set,
 * reject() ignores Cancel, Escape and closing the window, and F1 shows no help. During that time
 * the gauge appears, Reindex is disabled and the other buttons are hidden.
 */
#include "mainwindow/rebuild_dialog.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace mainwindow {

RebuildDialog::RebuildDialog(platform::Ui& ui, platform::Help& help, int helpContext,
                             const RebuildTexts& texts, QWidget* parent)
    : QDialog(parent), ui_(ui), help_(help) {
  auto* intro = new QLabel(texts.intro, this);
  intro->setObjectName("IntroLabel");
  intro->setWordWrap(true);

  activity_ = new QLabel(this);
  activity_->setObjectName("ActivityLabel");
  activity_->setWhatsThis(texts.activityWhatsThis);

  gaugeBar_ = new QProgressBar(this);
  gaugeBar_->setObjectName("Gauge");
  // The bar takes positions 0..100, the range RebuildGauge::report returns.
  gaugeBar_->setRange(0, 100);
  gaugeBar_->setValue(0);
  gaugeBar_->setWhatsThis(texts.gaugeWhatsThis);
  // Stays hidden until setRunning(true) shows it.
  gaugeBar_->hide();

  reindexButton_ = new QPushButton("&Reindex", this);
  reindexButton_->setObjectName("ReindexButton");
  reindexButton_->setDefault(true);
  reindexButton_->setWhatsThis(
      "Starts the rebuild. It cannot be stopped once started; the window closes when done.");
  cancelButton_ = new QPushButton("Cancel", this);
  cancelButton_->setObjectName("CancelButton");
  cancelButton_->setWhatsThis(texts.cancelWhatsThis);
  helpButton_ = new QPushButton("&Help", this);
  helpButton_->setObjectName("HelpButton");
  helpButton_->setWhatsThis(texts.helpWhatsThis);
  mouseHelpButton_ = new QToolButton(this);
  mouseHelpButton_->setObjectName("MouseHelpButton");
  mouseHelpButton_->setText("?");
  mouseHelpButton_->setWhatsThis("Click here, then on any control, to read what it does.");

  // reindexClick is pure virtual here, so each subclass supplies the rebuild itself.
  connect(reindexButton_, &QPushButton::clicked, this, [this] { reindexClick(); });
  connect(cancelButton_, &QPushButton::clicked, this, &RebuildDialog::reject);
  connect(helpButton_, &QPushButton::clicked, this,
          [this, helpContext] { help_.showContext(helpContext); });
  connect(mouseHelpButton_, &QToolButton::clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this, helpContext] {
    // The Help button is hidden while running, but the shortcut still fires, so it checks running_
    // itself.
    if (!running_) help_.showContext(helpContext);
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(mouseHelpButton_);
  buttons->addStretch();
  buttons->addWidget(reindexButton_);
  buttons->addWidget(cancelButton_);
  buttons->addWidget(helpButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addWidget(activity_);
  layout->addWidget(gaugeBar_);
  layout->addLayout(buttons);
  setMinimumWidth(420);
}

void RebuildDialog::reject() {
  // Cancel, Escape and closing the window all arrive here; during a run they do nothing.
  if (running_) return;
  QDialog::reject();
}

// True shows the gauge, disables Reindex and hides Cancel, Help and the "?" button. False restores
// them.
void RebuildDialog::setRunning(bool running) {
  running_ = running;
  gaugeBar_->setVisible(running);
  reindexButton_->setEnabled(!running);
  cancelButton_->setVisible(!running);
  helpButton_->setVisible(!running);
  mouseHelpButton_->setVisible(!running);
}

}  // namespace mainwindow
