// The window both index rebuilds share: an introduction, the activity line,
// the gauge and the buttons. It runs once and closes itself; while it works
// its buttons are hidden or disabled, so it cannot be stopped midway.
#pragma once

#include <QDialog>
#include <QString>

#include "platform/help.h"
#include "platform/ui.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace mainwindow {

struct RebuildTexts {
  QString intro;
  QString activityWhatsThis;
  QString gaugeWhatsThis;
  QString cancelWhatsThis;
  QString helpWhatsThis;
};

class RebuildDialog : public QDialog {
  Q_OBJECT

 public:
  // The "Reindex" button: the whole rebuild.
  virtual void reindexClick() = 0;

 public slots:
  // Nothing may close the window while files are half rebuilt.
  void reject() override;

 protected:
  RebuildDialog(platform::Ui& ui, platform::Help& help, int helpContext, const RebuildTexts& texts,
                QWidget* parent);
  void setRunning(bool running);

  platform::Ui& ui_;
  platform::Help& help_;
  bool running_ = false;
  QLabel* activity_ = nullptr;
  QProgressBar* gaugeBar_ = nullptr;
  QPushButton* reindexButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QToolButton* mouseHelpButton_ = nullptr;
};

}  // namespace mainwindow
