/*
 * Builds the Envelope Size and Paper Feed Method dialogs and draws the picture the second one
 * shows. Both dialogs get their Ok, Cancel and help row from okCancelHelp. The size dialog fills
 * its list from envelopeSizes in table order, so a list row is a position in that table, and
 * code() maps the selected row back to a size code. The feed dialog keeps its settings only in its
 * radio buttons and checkbox: feed() reads them into an EnvelopeFeed, and every change runs
 * redraw, which rebuilds the picture from that feed through envelopeFeedPicture, envelopeFace and
 * feedPictureLeft.
 */
#include "envelopes/envelope_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "envelopes/envelope_sizes.h"
#include "platform/help_buttons.h"

namespace envelopes {

namespace {

// Returns a button box wired to the dialog's accept and reject, and through *row a new layout
// holding the mouse-help widget and then that box. The layout is made without a parent, so the
// caller must add *row to its own layout.
QDialogButtonBox* okCancelHelp(QDialog* dialog, platform::Help* help, int context,
                               const QString& helpText, QHBoxLayout** row) {
  auto* buttons = new QDialogButtonBox(dialog);
  auto* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("OkButton"));
  ok->setWhatsThis(QStringLiteral("Takes the choice and closes the window."));
  auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  cancel->setWhatsThis(QStringLiteral("Closes the window without changing anything."));
  const platform::HelpButtons h = platform::makeHelpButtons(dialog, help, context, helpText);
  // Under HelpRole the box treats the help button as a help button: pressing it emits neither
  // accepted nor rejected, so it never closes the dialog.
  buttons->addButton(h.help, QDialogButtonBox::HelpRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  *row = new QHBoxLayout;
  (*row)->addWidget(h.mouseHelp);
  (*row)->addWidget(buttons);
  return buttons;
}

// Envelope pictures, 100 x 44 pixels lying down.
constexpr int kEnvelopeLong = 100;
constexpr int kEnvelopeShort = 44;
constexpr int kSheetWidth = 130;
constexpr int kSheetHeight = 168;

// The front (front true) has a stamp block at the top right, two short grey return-address lines
// at the top left and three thicker address lines, each shorter than the one above (the address
// lines end at x 70, 65 and 60). The back has only the flap.
QImage envelopeFace(bool front) {
  QImage img(kEnvelopeLong, kEnvelopeShort, QImage::Format_ARGB32);
  img.fill(QColor(0xFA, 0xF3, 0xDC));
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(0, 0, kEnvelopeLong - 1, kEnvelopeShort - 1);
  if (front) {
    // The stamp, the return address and the address.
    p.fillRect(kEnvelopeLong - 14, 3, 10, 12, QColor(0xC0, 0x30, 0x30));
    p.setPen(QPen(Qt::darkGray, 1));
    for (int i = 0; i < 2; ++i) p.drawLine(4, 5 + 4 * i, 24 - 6 * i, 5 + 4 * i);
    p.setPen(QPen(Qt::black, 2));
    for (int i = 0; i < 3; ++i) p.drawLine(38, 22 + 6 * i, 70 - 5 * i, 22 + 6 * i);
  } else {
    // The flap.
    p.setRenderHint(QPainter::Antialiasing);
    // With integer division the top corners meet at (50, 26) and the bottom corners run in to (40,
    // 17) and (60, 17).
    p.drawLine(0, 0, kEnvelopeLong / 2, kEnvelopeShort * 3 / 5);
    p.drawLine(kEnvelopeLong / 2, kEnvelopeShort * 3 / 5, kEnvelopeLong - 1, 0);
    p.drawLine(0, kEnvelopeShort - 1, kEnvelopeLong * 2 / 5, kEnvelopeShort * 2 / 5);
    p.drawLine(kEnvelopeLong - 1, kEnvelopeShort - 1, kEnvelopeLong * 3 / 5,
               kEnvelopeShort * 2 / 5);
  }
  return img;
}

}  // namespace

// --- Envelope Size

TChooseEnvelopeLayout::TChooseEnvelopeLayout(int code, platform::Help* help, QWidget* parent)
    : QDialog(parent), incoming_(code) {
  setObjectName(QStringLiteral("TChooseEnvelopeLayout"));
  setWindowTitle(QStringLiteral("Envelope Size"));
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("SizeList"));
  list_->setWhatsThis(QStringLiteral("The envelope sizes. Pick the size of your envelopes."));
  // Rows are added in envelopeSizes order, which code() relies on to turn a row back into a table
  // entry.
  for (const EnvelopeSize& s : envelopeSizes()) list_->addItem(s.entry);
  list_->setCurrentRow(envelopeListPosition(code));
  // Wide enough for the widest entry plus 40 pixels, and tall enough for about 17 rows of the
  // first row's height.
  list_->setMinimumWidth(list_->sizeHintForColumn(0) + 40);
  list_->setMinimumHeight(list_->sizeHintForRow(0) * 17);
  // A double click accepts with the clicked row current, so code() reads that row.
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  layout->addWidget(list_);
  QHBoxLayout* row = nullptr;
  okCancelHelp(this, help, kChooseEnvelopeLayoutHelpContext,
               QStringLiteral("Opens help on envelope sizes."), &row);
  layout->addLayout(row);
}

// Falls back to incoming_ when there is no current row, when the row lies outside the size table,
// or when nothing is selected, since a current row can exist without a selection. Ok with nothing
// chosen therefore keeps the caller's code.
int TChooseEnvelopeLayout::code() const {
  const int row = list_->currentRow();
  const auto& sizes = envelopeSizes();
  if (row < 0 || row >= int(sizes.size()) || list_->selectedItems().isEmpty()) return incoming_;
  return sizes[size_t(row)].code;
}

// *code is read for the starting row and is overwritten only on Ok; Cancel or closing the window
// leaves it as it was.
bool chooseEnvelopeSize(int* code, platform::Help* help, QWidget* parent) {
  TChooseEnvelopeLayout dialog(*code, help, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  *code = dialog.code();
  return true;
}

// --- Paper Feed Method

int feedPictureLeft(int sheetWidth, int envelopeWidth, int position) {
  // Any position other than left or right is centred. With the 130-pixel sheet and an envelope
  // lying down (100 wide), this gives 2 for left, 28 for right and 15 for centre. With an envelope
  // standing (44 wide), it gives 2, 84 and 43.
  switch (position) {
    case kFeedLeft:
      return 2;
    case kFeedRight:
      return sheetWidth - envelopeWidth - 2;
    default:
      return sheetWidth / 2 - envelopeWidth / 2;
  }
}

QImage envelopeFeedPicture(const EnvelopeFeed& feed) {
  // Face up shows the front and face down the back, as the printer would see the envelope from
  // above.
  QImage envelope = envelopeFace(feed.facing == kFaceUp);
  // After the turn the envelope is 44 wide and 100 tall, and that width is the one feedPictureLeft
  // receives.
  if (feed.landscape()) {
    // Fed short edge first: the envelope stands, turned one way or the
    // other.
    envelope = envelope.transformed(QTransform().rotate(feed.clockwise ? 90 : -90));
  }
  QImage sheet(kSheetWidth, kSheetHeight, QImage::Format_ARGB32);
  sheet.fill(Qt::transparent);
  QPainter p(&sheet);
  p.fillRect(QRect(0, 0, kSheetWidth, kSheetHeight), Qt::white);
  p.setPen(QPen(Qt::gray, 1));
  p.drawRect(0, 0, kSheetWidth - 1, kSheetHeight - 1);
  // The edge the printer takes in.
  p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
  // The envelope is drawn at y 0, touching this edge, because it enters the printer first.
  p.drawLine(0, 0, kSheetWidth - 1, 0);
  p.drawImage(feedPictureLeft(kSheetWidth, envelope.width(), feed.position), 0, envelope);
  // The painter is ended before sheet is returned, since sheet is still its paint device.
  p.end();
  return sheet;
}

TEnvelopeFeed::TEnvelopeFeed(const EnvelopeFeed& feed, platform::Help* help, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TEnvelopeFeed"));
  setWindowTitle(QStringLiteral("Paper Feed Method"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QLabel(
      QStringLiteral("Please indicate how you normally feed envelopes into your printer:"), this);
  top->setWordWrap(true);
  layout->addWidget(top);

  // Radios that share a parent widget are auto-exclusive, so each group box below holds one
  // independent choice. A change within a group toggles the old button off and the new one on;
  // reacting only to on redraws once per change.
  auto radio = [this](const QString& text, const char* name, const QString& whatsThis,
                      QWidget* parent) {
    auto* b = new QRadioButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setWhatsThis(whatsThis);
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      if (on) redraw();
    });
    return b;
  };
  auto* middle = new QHBoxLayout;
  auto* settings = new QVBoxLayout;
  auto* position = new QGroupBox(QStringLiteral("Position"), this);
  auto* positionBox = new QHBoxLayout(position);
  left_ = radio(QStringLiteral("&Left"), "LeftButton",
                QStringLiteral("The envelope goes in at the left of the feed."), position);
  right_ = radio(QStringLiteral("&Right"), "RightButton",
                 QStringLiteral("The envelope goes in at the right of the feed."), position);
  center_ = radio(QStringLiteral("&Center"), "CenterButton",
                  QStringLiteral("The envelope goes in at the middle of the feed."), position);
  for (QRadioButton* b : {left_, right_, center_}) positionBox->addWidget(b);
  auto* orientation = new QGroupBox(QStringLiteral("Orientation"), this);
  auto* orientationBox = new QVBoxLayout(orientation);
  auto* orientationRow = new QHBoxLayout;
  portrait_ = radio(QStringLiteral("&Portrait"), "PortraitButton",
                    QStringLiteral("The envelope goes in lying across the feed, long edge first."),
                    orientation);
  landscape_ =
      radio(QStringLiteral("&Landscape"), "LandscapeButton",
            QStringLiteral("The envelope goes in along the feed, short edge first."), orientation);
  orientationRow->addWidget(portrait_);
  orientationRow->addWidget(landscape_);
  orientationBox->addLayout(orientationRow);
  clockwise_ = new QCheckBox(QStringLiteral("Clock&wise Rotation"), orientation);
  clockwise_->setObjectName(QStringLiteral("ClockwiseBox"));
  clockwise_->setWhatsThis(QStringLiteral(
      "Your printer turns landscape pages clockwise rather than counter-clockwise."));
  // Unlike the radios, the checkbox redraws both when it is checked and when it is unchecked.
  connect(clockwise_, &QCheckBox::toggled, this, &TEnvelopeFeed::redraw);
  orientationBox->addWidget(clockwise_);
  // The box comes and goes with landscape: its place is kept.
  QSizePolicy keep = clockwise_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  clockwise_->setSizePolicy(keep);
  auto* facing = new QGroupBox(QStringLiteral("Facing"), this);
  auto* facingBox = new QHBoxLayout(facing);
  up_ = radio(QStringLiteral("&Up"), "UpButton",
              QStringLiteral("The envelope goes in with its front (the address side) up."), facing);
  down_ =
      radio(QStringLiteral("&Down"), "DownButton",
            QStringLiteral("The envelope goes in with its front (the address side) down."), facing);
  facingBox->addWidget(up_);
  facingBox->addWidget(down_);
  for (QGroupBox* g : {position, orientation, facing}) settings->addWidget(g);
  middle->addLayout(settings);
  pictureLabel_ = new QLabel(this);
  pictureLabel_->setObjectName(QStringLiteral("FeedPicture"));
  pictureLabel_->setWhatsThis(
      QStringLiteral("How the envelope lies on the printer's paper path as it goes in."));
  pictureLabel_->setAlignment(Qt::AlignCenter);
  // The label is 8 pixels larger than the 130 x 168 sheet picture each way.
  pictureLabel_->setMinimumSize(kSheetWidth + 8, kSheetHeight + 8);
  middle->addWidget(pictureLabel_);
  layout->addLayout(middle);
  auto* note = new QLabel(QStringLiteral("(note: there are many printers and many ways to feed "
                                         "envelopes - this may take some experimenting)"),
                          this);
  note->setWordWrap(true);
  layout->addWidget(note);
  QHBoxLayout* row = nullptr;
  okCancelHelp(this, help, kEnvelopeFeedHelpContext,
               QStringLiteral("Opens help on how envelopes go into the printer."), &row);
  layout->addLayout(row);

  (feed.position == kFeedLeft    ? left_
   : feed.position == kFeedRight ? right_
                                 : center_)
      ->setChecked(true);
  (feed.landscape() ? landscape_ : portrait_)->setChecked(true);
  // Clockwise is set whatever the orientation; in portrait redraw hides the box, but feed() still
  // reads its state.
  clockwise_->setChecked(feed.clockwise);
  (feed.facing == kFaceUp ? up_ : down_)->setChecked(true);
  // The setChecked calls above already redraw as each button turns on, while the controls are only
  // partly set. This last call makes the picture and the clockwise box's visibility match the
  // whole feed, including when no signal fired, such as clockwise left unchecked.
  redraw();
}

// When no button in a group is checked, the group reads as its last choice: Center, Portrait or
// Down.
EnvelopeFeed TEnvelopeFeed::feed() const {
  EnvelopeFeed f;
  f.position = left_->isChecked() ? kFeedLeft : right_->isChecked() ? kFeedRight : kFeedCenter;
  f.orientation = landscape_->isChecked() ? kLandscapeFeed : kPortraitFeed;
  f.clockwise = clockwise_->isChecked();
  f.facing = up_->isChecked() ? kFaceUp : kFaceDown;
  return f;
}

// The visibility is set first, from the landscape button, and is not part of the picture.
void TEnvelopeFeed::redraw() {
  clockwise_->setVisible(landscape_->isChecked());
  picture_ = envelopeFeedPicture(feed());
  pictureLabel_->setPixmap(QPixmap::fromImage(picture_));
}

}  // namespace envelopes
