// "Label Design Screen" (TLabelDesignScreen): one label design laid out on a
// label-sized surface with the tools, the stock (Change Layout), the stock's
// art, zoom, the position read-out, the record buttons and the default font;
// designLabel, the way the label list opens it on a definition and its
// layout file.
#pragma once

#include <QDialog>
#include <functional>

#include "labels/label_definition.h"
#include "layout/design_surface.h"

class QAbstractButton;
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

namespace labels {

inline constexpr int kLabelDesignHelpContext = 1073;

// What the label designer is lent by the window that opens it.
struct LabelDesignContext {
  data::RecordCursor* cursor = nullptr;  // the open address file
  data::Apollo* engine = nullptr;        // the engine over it
  data::Settings* settings = nullptr;    // the settings file
  platform::Ui* ui = nullptr;
  platform::Help* help = nullptr;
  QString sysdata;        // the system tables (LBLTPL.DBF)
  QString programFolder;  // the design clipboard "Clipbrd.tmp" lies here
  QWidget* mainWindow = nullptr;
};

class TLabelDesignScreen : public QDialog {
  Q_OBJECT
 public:
  TLabelDesignScreen(const LabelDesignContext& context, QWidget* parent = nullptr);
  ~TLabelDesignScreen() override;

  // The design being edited and the surface that shows it.
  layout::Design& design() { return design_; }
  layout::TGLabelPanel* LabelPanel() const { return panel_; }
  // Hands in the stock and description; isNew starts the design with its
  // address block when the window first shows.
  void setDesign(const LabelDefinition& def, bool isNew);
  // The stock and description as the window leaves them.
  const LabelDefinition& definition() const { return def_; }
  bool NewLabel() const { return new_; }
  // Writes the design when Save is pressed; false (after telling the user)
  // keeps the window open.
  std::function<bool()> saveDesign;

  // The commands, as the buttons give them.
  void ChangeLayoutClick();
  void zoomIn();
  void zoomOut();
  void chooseDefaultFont();
  void SaveButtonClick();

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 public slots:
  void done(int result) override;

 private:
  void firstActivation();
  void buildTools(QWidget* bar);
  void toolClicked(layout::TLPanelState state);
  void backToSelection();
  void setLabelSize();
  void showArt();
  void showStockCaption();
  // After the label narrowed: the first object of the class is removed,
  // with the warning, when the label is no longer wide enough for it.
  void removeTooWide(const QString& className, bool wideEnough, const QString& warning);
  void designChanged();
  void setZoom(float zoom);
  void moveRecord(int which);
  void showPosition(QPoint mouse);
  bool handleKey(QKeyEvent* e);

  LabelDesignContext context_;
  LabelDefinition def_;
  layout::Design design_;
  bool new_ = false;
  bool activated_ = false;
  bool activating_ = false;

  layout::TGLabelPanel* panel_ = nullptr;
  QScrollArea* area_ = nullptr;
  QButtonGroup* tools_ = nullptr;
  QToolButton* selectionTool_ = nullptr;
  QToolButton* gridButton_ = nullptr;
  QToolButton* snapButton_ = nullptr;
  QToolButton* artButton_ = nullptr;
  QToolButton* namesButton_ = nullptr;
  QLabel* stockCaption_ = nullptr;
  QLineEdit* description_ = nullptr;
  QPushButton* fontButton_ = nullptr;
  QLabel* zoomLabel_ = nullptr;
  QLabel* left_ = nullptr;
  QLabel* top_ = nullptr;
  QPushButton* saveButton_ = nullptr;
};

// Opens the designer modally on def and its layout file (loaded unless the
// design is new; a missing file starts an empty design). Save writes the
// layout file (whole or not at all) and takes the stock and description
// into def: true. Cancel changes neither: false.
bool designLabel(const LabelDesignContext& context, LabelDefinition& def,
                 const QString& layoutFilePath, bool isNew, QWidget* parent = nullptr);

}  // namespace labels
