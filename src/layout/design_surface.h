// The design surface every designer uses, a view and controller over one
// layout::Design: TGBasePanel (painting at a zoom, the mouse and keyboard,
// the selection, dragging, snapping, the clipboard file, stacking,
// alignment, menus, the objects' dialogs, undo and redo through the design),
// TGLabelPanel (the label designer's tools) and TGHandle, the selection
// frame over the selected objects.
//
// The design holds every number in its own units (pixels at zoom 1); the
// surface maps them to the screen with its zoom (each number times the zoom,
// rounded) for painting, hit-testing and the frame, and maps the mouse back.
#pragma once

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "layout/design.h"

namespace data {
class Settings;
}

namespace layout {

enum class TLabelShapeType { lsRectangle, lsRoundRect, lsEllipse };
enum class TGridSize { gs4x4, gs8x8 };

// The selection frame: the selected objects in the order they were added,
// the frame around them on the screen, the grid steps (in the design's
// pixels) and the state of a drag or a keyboard nudge.
class TGHandle {
 public:
  TColor Color = clBlack;          // squares with one object selected
  TColor SecondaryColor = clGray;  // squares with several
  bool Locked = false;
  int GridX = 8;
  int GridY = 8;
  bool snapToGrid() const { return GridX > 1 || GridY > 1; }

  const std::vector<TGGraphicControl*>& selection() const { return selected_; }
  bool isSelected(const TGGraphicControl* o) const;
  bool visible() const { return !selected_.empty(); }
  // The frame on the screen: the union of the selected objects as shown,
  // grown by 2 pixels (one more to the right and below); 24 x 24 at the
  // corner when empty.
  QRect frame() const;
  // The union of the selected objects, in the design's pixels.
  QRect objectsRect() const;
  // The resize zone (0 move, 1 to 8) of a screen point; zones exist only
  // with one object selected.
  int zoneAt(QPoint p) const;

 private:
  friend class TGBasePanel;
  std::vector<TGGraphicControl*> selected_;
  float zoom_ = 1.0f;
};

class TGBasePanel : public QWidget, public DesignView {
  Q_OBJECT
 public:
  // clipboardPath: the design clipboard file ("Clipbrd.tmp" in the program
  // folder); the surface deletes it when destroyed. The design outlives the
  // surface.
  TGBasePanel(Design& design, platform::Ui* ui, const QString& clipboardPath,
              QWidget* parent = nullptr);
  ~TGBasePanel() override;

  Design& design() const { return design_; }
  const ObjectList& objects() const { return design_.objects(); }
  std::vector<TGGraphicControl*> objectPointers() const { return design_.objectPointers(); }

  // --- Published settings
  bool Pointing = true;
  bool DrawOutline = false;
  QImage Picture;       // drawn stretched, clipped to Shape
  QImage ColorPicture;  // drawn over Picture the same way
  TLabelShapeType Shape = TLabelShapeType::lsRoundRect;
  bool ShowGrid = false;
  TGridSize gridSize() const { return gridSize_; }
  void setGridSize(TGridSize g);
  bool snapToGrid() const { return snapToGrid_; }
  void setSnapToGrid(bool on);
  // After a tool placed an object, with its rectangle (design pixels).
  std::function<void(const QRect&)> DroppedObjectEvent;
  // After any change to the design.
  std::function<void()> LabelChangedEvent;
  // The font the surface's "Font" command starts from and new objects take.
  LayoutFont surfaceFont;
  void setHelp(platform::Help* help) { help_ = help; }
  // The settings file, where dialogs keep what new objects start with (an
  // Intelligent Mail barcode's mailer ID); none keeps nothing.
  void setSettings(data::Settings* settings) { settings_ = settings; }
  data::Settings* settings() const { return settings_; }
  // Milliseconds for the paste guard and the drag timing; tests set it.
  std::function<qint64()> clock;

  // The zoom the design is shown at; the surface's size is the design's
  // times the zoom.
  float zoom() const { return zoom_; }
  void SetZoom(float factor);
  TGHandle& handle() { return handle_; }
  const QString& clipboardPath() const { return clipboardPath_; }

  // --- The design's files, with read and write errors told to the user.
  bool SaveToFile(const QString& path);
  // designName: the user's name for the design, which a message about a
  // file that cannot be read gives with the file's name.
  bool LoadFromFile(const QString& path, const QString& designName = QString());
  void ClearObjects();
  // Makes the armed tool's object in a rectangle of design pixels.
  virtual void CreateObject(const QRect& rect) {}
  // Names the object "Special" + n and places it (design pixels).
  TGGraphicControl* PlaceObject(std::unique_ptr<TGGraphicControl> object, const QRect& rect);
  void RefreshData();
  void PullObjectsInside();
  void RemoveObjectsOutside();

  // --- Selection
  void select(TGGraphicControl* o);  // adds to the selection
  void deselect(TGGraphicControl* o);
  void clearSelection();
  void SelectAll();
  // Moves and sizes the selection to a new union rectangle (design pixels);
  // Locked objects stay put.
  void applyObjectsRect(const QRect& to);
  // The union rectangle (design pixels) a drag between two screen points
  // gives in a zone.
  QRect dragTarget(int zone, QPoint origin, QPoint point) const;

  // --- Commands (menus and keys)
  void copySelection();
  void cutSelection();
  void pasteClipboard();
  void deleteSelection();
  void bringToFront();
  void sendToBack();
  void alignLeft();
  void alignRight();
  void alignTops();
  void alignBottoms();
  void centerVertically();
  void centerHorizontally();
  void lockAll(bool on) { design_.lockAll(on); }
  void markAllSelectable(bool selectable) { design_.markAllSelectable(selectable); }
  void chooseFontForSelection();
  TGGraphicControl* cloneObject(TGGraphicControl* o);
  void undo() { design_.undo(); }
  void redo() { design_.redo(); }
  bool canUndo() const { return design_.canUndo(); }
  bool canRedo() const { return design_.canRedo(); }

  QMenu* surfaceMenu() { return &menu_; }
  // The menu that popped up last (surface or object), for tests.
  QMenu* lastPopup() const { return lastPopup_; }

  // --- DesignView
  void designChanged() override;
  void designReplaced() override;
  void designResized() override;
  void objectNeedsRepaint(TGGraphicControl* object) override;
  void objectsRemoved(ObjectList removed) override;
  void undoStepOpened() override;
  void runObjectCommand(TGGraphicControl* object, ObjectCommand command) override;
  void objectUnselectable(TGGraphicControl* object) override;
  bool editObject(TGGraphicControl& object, ObjectEdit edit) override;
  platform::Ui* ui() const override { return ui_; }
  platform::Help* help() const override { return help_; }

 protected:
  // The dialog an object asks for after a tool placed it, in the same undo
  // step as the placing.
  void editPlaced(TGGraphicControl& object, ObjectEdit edit);
  // The barcode tools: an Intelligent Mail barcode of the record's ZIP+4
  // and delivery point at its own size with its top left at r's, and a
  // general barcode in r, each through its settings dialog.
  void placeImbBarcode(const QRect& r);
  void placeBarcode2D(const QRect& r);
  // What a kind of surface shows behind its objects (the zones of an
  // envelope), painted over the page and its picture, under the grid and
  // the objects, at the surface's zoom.
  virtual void paintBackdrop(QPainter& p) {}
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  void alignTo(bool leastFirst, int (*edge)(const TGGraphicControl&),
               void (*put)(TGGraphicControl&, int));
  void buildMenu();
  void surfaceMenuOpening();
  void popup(QMenu* menu, QPoint at);
  TGGraphicControl* objectAt(QPoint p) const;
  QRect shown(const QRect& designRect) const { return scaledRect(designRect, zoom_); }
  QRect toDesign(const QRect& screenRect) const;
  void fitToDesign();
  void paintSurface(QPainter& p);
  QPainterPath shapePath() const;
  void tell(const QString& message);
  void updateCursor(QPoint p);
  void nudge(int key, bool shift);
  qint64 now() const;

  Design& design_;
  platform::Ui* ui_;
  platform::Help* help_ = nullptr;
  data::Settings* settings_ = nullptr;
  QString clipboardPath_;
  ObjectList buried_;  // removed, freed at the next turn of the event loop
  TGHandle handle_;
  float zoom_ = 1.0f;
  TGridSize gridSize_ = TGridSize::gs8x8;
  bool snapToGrid_ = true;
  qint64 lastPaste_ = -1000000;
  QMenu menu_;
  QPointer<QMenu> lastPopup_;

  // Mouse state, in screen pixels.
  enum class Mouse { Idle, RubberBand, Pressed, Dragging };
  Mouse mouse_ = Mouse::Idle;
  QPoint origin_;
  QPoint current_;
  int zone_ = 0;
  qint64 pressTime_ = 0;
  bool shiftBand_ = false;
  bool justDoubleClicked_ = false;
  // Keyboard nudge: the union rectangle it would give (design pixels),
  // shown until the key is released.
  bool nudging_ = false;
  QRect nudgeRect_;
};

enum class TLPanelState {
  psPointing,
  psLabel,
  psCounterLabel,
  psSymbolLabel,
  psDataLabel,
  psMultiLineLabel,
  psMultiLineDataLabel,
  psAddressLabel,
  psRectangle,
  psEllipse,
  psRoundRectangle,
  psLine,
  psImage,
  psPostNetBarCode,
  psIMBarCode,
  psBarCode2D,
};

class TGLabelPanel : public TGBasePanel {
  Q_OBJECT
 public:
  using TGBasePanel::TGBasePanel;
  TLPanelState PanelState() const { return state_; }
  void setPanelState(TLPanelState s);
  void CreateObject(const QRect& rect) override;

 private:
  TLPanelState state_ = TLPanelState::psPointing;
};

}  // namespace layout
