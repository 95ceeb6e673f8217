// "Envelope Design Screen" (TEnvelopeDesignScreen): one envelope design laid
// out on an envelope-sized TEnvelopePanel with the tools, Change Size, the
// default font, grid, snap, field names, zoom from 60% to 140%, the record
// buttons, the position read-out and the two overlays (the printer's
// unprintable border and the USPS automation template); designEnvelope,
// the way the envelope screen opens it on a definition and its layout file.
#pragma once

#include <QDialog>
#include <functional>

#include "envelopes/envelope_designs.h"
#include "envelopes/envelope_panel.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace data {
class Apollo;
class RecordCursor;
class Settings;
}  // namespace data
namespace platform {
class Help;
class Ui;
}  // namespace platform

namespace envelopes {

inline constexpr int kEnvelopeDesignHelpContext = 1080;

// One step of the zoom: up by 0.1 only while the zoom is at most 1.4, down
// only while it is at least 0.6. The zoom is single precision, and its
// steps drift: 0.6999999 after three steps down from 1, shown as "70%".
float envelopeZoomUp(float zoom);
float envelopeZoomDown(float zoom);

// What the envelope designer is lent by the window that opens it.
struct EnvelopeDesignContext {
  data::RecordCursor* cursor = nullptr;  // the open address file
  data::Apollo* engine = nullptr;        // the engine over it
  data::Settings* settings = nullptr;    // the window's placement is kept here
  platform::Ui* ui = nullptr;
  platform::Help* help = nullptr;
  QString programFolder;  // the design clipboard "Clipbrd.tmp" lies here
  QWidget* mainWindow = nullptr;
  PrinterFrame printerFrame;  // the printer's sheet in screen pixels
};

class TEnvelopeDesignScreen : public QDialog {
  Q_OBJECT
 public:
  explicit TEnvelopeDesignScreen(const EnvelopeDesignContext& context, QWidget* parent = nullptr);
  ~TEnvelopeDesignScreen() override;

  layout::Design& design() { return design_; }
  TEnvelopePanel* EnvelopePanel() const { return panel_; }
  // Hands in the description and the envelope's size.
  void setDesign(const EnvelopeDefinition& def, bool isNew);
  // The description and size as the window leaves them.
  const EnvelopeDefinition& definition() const { return def_; }
  bool isNew() const { return new_; }
  // Writes the design when Save is pressed; false (after telling the user)
  // keeps the window open.
  std::function<bool()> saveDesign;

  // The commands, as the buttons give them.
  void ChangeSizeClick();
  void zoomIn();
  void zoomOut();
  void chooseDefaultFont();
  void SaveButtonClick();

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 public slots:
  void done(int result) override;

 private:
  void firstActivation();
  void buildTools(QWidget* bar);
  void toolClicked(TLPanelState state);
  void backToSelection();
  void setEnvelopeSize();
  void showSizeCaption();
  void designChanged();
  void setZoom(float zoom);
  void moveRecord(int which);
  void showPosition(QPoint mouse);
  bool handleKey(QKeyEvent* e);
  bool handleZoomKey(QKeyEvent* e);

  EnvelopeDesignContext context_;
  EnvelopeDefinition def_;
  layout::Design design_{layout::DesignKind::Envelope};
  bool new_ = false;
  bool activated_ = false;
  bool busy_ = false;  // the screen itself changes the design: Save stays as it is

  TEnvelopePanel* panel_ = nullptr;
  QScrollArea* area_ = nullptr;
  QButtonGroup* tools_ = nullptr;
  QToolButton* selectionTool_ = nullptr;
  QLabel* sizeCaption_ = nullptr;
  QLineEdit* description_ = nullptr;
  QPushButton* fontButton_ = nullptr;
  QLabel* zoomLabel_ = nullptr;
  QLabel* left_ = nullptr;
  QLabel* top_ = nullptr;
  QPushButton* saveButton_ = nullptr;
};

// Opens the designer modally on def and its layout file (loaded unless the
// design is new; a missing file starts an empty design). Save writes the
// layout file (whole or not at all) and takes the description and size
// into def: true. Cancel changes neither: false.
bool designEnvelope(const EnvelopeDesignContext& context, EnvelopeDefinition& def,
                    const QString& layoutFilePath, bool isNew, QWidget* parent = nullptr);

}  // namespace envelopes
