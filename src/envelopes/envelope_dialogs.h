// The small envelope dialogs: "Envelope Size" (TChooseEnvelopeLayout), the
// list of the sixteen sizes; "Paper Feed Method" (TEnvelopeFeed), how the
// user puts envelopes into the printer, with its picture; and
// envelopeFeedPicture, that picture: a sheet with the envelope laid on its
// top edge, front or back up, turned for a landscape feed.
#pragma once

#include <QDialog>
#include <QImage>

#include "envelopes/envelope_feed.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;

namespace platform {
class Help;
}

namespace envelopes {

inline constexpr int kChooseEnvelopeLayoutHelpContext = 1081;
inline constexpr int kEnvelopeFeedHelpContext = 1017;

class TChooseEnvelopeLayout : public QDialog {
  Q_OBJECT
 public:
  // The list starts on code's entry (the first one for a code it lacks).
  TChooseEnvelopeLayout(int code, platform::Help* help, QWidget* parent = nullptr);
  // The code of the entry selected; the incoming code when none is.
  int code() const;

 private:
  int incoming_;
  QListWidget* list_ = nullptr;
};

// The Envelope Size dialog run modally on *code; true with the chosen code
// on Ok.
bool chooseEnvelopeSize(int* code, platform::Help* help, QWidget* parent);

// Where the envelope's picture lies across a sheet's picture: 2 pixels in
// from the left, 2 in from the right, or centred.
int feedPictureLeft(int sheetWidth, int envelopeWidth, int position);
// The feed's picture.
QImage envelopeFeedPicture(const EnvelopeFeed& feed);

class TEnvelopeFeed : public QDialog {
  Q_OBJECT
 public:
  TEnvelopeFeed(const EnvelopeFeed& feed, platform::Help* help, QWidget* parent = nullptr);
  // The settings as the controls show them.
  EnvelopeFeed feed() const;
  // The picture shown now.
  const QImage& picture() const { return picture_; }

 private:
  void redraw();

  QRadioButton* left_ = nullptr;
  QRadioButton* right_ = nullptr;
  QRadioButton* center_ = nullptr;
  QRadioButton* portrait_ = nullptr;
  QRadioButton* landscape_ = nullptr;
  QCheckBox* clockwise_ = nullptr;
  QRadioButton* up_ = nullptr;
  QRadioButton* down_ = nullptr;
  QLabel* pictureLabel_ = nullptr;
  QImage picture_;
};

}  // namespace envelopes
