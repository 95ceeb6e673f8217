// "Envelope Print" (TEnvelopePrePrint): what the printer is set to and how
// envelopes go in, shown before an envelope run, with a red warning when the
// printer's paper is not the envelope. Printer Setup and Paper Feed Method
// change either; Ok goes on with the feed as shown.
#pragma once

#include <QDialog>

#include "envelopes/envelope_feed.h"

class QLabel;

namespace platform {
class Help;
class PrintCanvas;
}  // namespace platform

namespace envelopes {

inline constexpr int kEnvelopePrePrintHelpContext = 1018;

class TEnvelopePrePrint : public QDialog {
  Q_OBJECT
 public:
  TEnvelopePrePrint(platform::PrintCanvas& canvas, const EnvelopeFeed& feed, int sizeCode,
                    platform::Help* help, QWidget* parent = nullptr);

  const EnvelopeFeed& feed() const { return feed_; }
  bool warningShown() const;

  // The commands, as the buttons give them.
  void printerSetupClick();
  void paperFeedClick();

 private:
  void showPrinter();
  void showFeed();

  platform::PrintCanvas& canvas_;
  EnvelopeFeed feed_;
  int code_;
  platform::Help* help_;
  QLabel* printer_ = nullptr;
  QLabel* source_ = nullptr;
  QLabel* paper_ = nullptr;
  QLabel* orientation_ = nullptr;
  QLabel* picture_ = nullptr;
  QLabel* description_ = nullptr;
  QLabel* warning_ = nullptr;
};

// The dialog run modally; true with the feed as the user left it on Ok.
bool envelopePrePrint(platform::PrintCanvas& canvas, EnvelopeFeed* feed, int sizeCode,
                      platform::Help* help, QWidget* parent);

}  // namespace envelopes
