// TGettingStarted: the Getting Started screen: a short welcome whose links open the help pages
// for the first things a new user does, and the choice not to see it again.
#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

#include "data/settings.h"
#include "platform/help.h"

class QCheckBox;
class QTextBrowser;

namespace mainwindow {

inline constexpr int kGettingStartedHelpContext = 1105;

// The help context a link of the welcome text opens (its target, e.g. "NEW"
// or "TECHNICAL SUPPORT"); 0 for any other link.
int gettingStartedLinkContext(const QString& link);

class TGettingStarted : public QDialog {
  Q_OBJECT

 public:
  // settings: [Misc] GettingStarted, true when the screen is not to be shown
  // at start-up.
  // samplePath: the sample address file, offered as the quickest way to see
  // the program at work; empty when there is none to offer.
  TGettingStarted(data::Settings& settings, platform::Help& help, QWidget* parent = nullptr,
                  const QString& samplePath = QString());

  QTextBrowser* browser() const { return browser_; }
  void linkClicked(const QUrl& url);
  // True when the screen was closed by the link that opens the sample file.
  bool sampleChosen() const { return sampleChosen_; }

 private:
  data::Settings& settings_;
  platform::Help& help_;
  QTextBrowser* browser_ = nullptr;
  QCheckBox* dontShow_ = nullptr;
  bool sampleChosen_ = false;
};

}  // namespace mainwindow
