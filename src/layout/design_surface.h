// The design surface every designer uses: TGBasePanel (objects, selection,
// dragging, snapping, clipboard, stacking, alignment, menus, zoom, painting,
// printing, saving and loading, undo and redo), TGDataPanel (a record source
// for data objects), TGLabelPanel (the label designer's tools) and TGHandle,
// the selection frame over the selected objects.
//
// Objects are light models (graphic_control.h); the surface paints them,
// hit-tests them by rectangle in stacking order and routes the mouse and
// keyboard to the selection frame itself.
#pragma once

#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "layout/graphic_control.h"
#include "layout/layout_stream.h"

namespace data {
class Apollo;
class RecordCursor;
}  // namespace data

namespace layout {

enum class TLabelShapeType { lsRectangle, lsRoundRect, lsEllipse };
enum class TGridSize { gs4x4, gs8x8 };

// The selection frame: the selected objects in the order they were added,
// the frame around them, the grid steps and the state of a drag or a
// keyboard nudge.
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
  // The frame: the union of the selected objects grown by 2 pixels (one
  // more to the right and below); 24 x 24 at the corner when empty.
  QRect frame() const;
  // The union of the selected objects.
  QRect objectsRect() const;
  // The resize zone (0 move, 1 to 8) of a point; zones exist only with one
  // object selected.
  int zoneAt(QPoint p) const;

 private:
  friend class TGBasePanel;
  std::vector<TGGraphicControl*> selected_;
};

class TGBasePanel : public QWidget, public ObjectHost {
  Q_OBJECT
 public:
  // clipboardPath: the design clipboard file ("Clipbrd.tmp" in the program
  // folder); the surface deletes it when destroyed.
  TGBasePanel(platform::Ui* ui, const QString& clipboardPath, QWidget* parent = nullptr);
  ~TGBasePanel() override;

  // --- Published settings
  bool Pointing = true;
  bool DrawOutline = false;
  QImage Picture;       // drawn stretched, clipped to Shape
  QImage ColorPicture;  // drawn over Picture the same way
  bool Printing = false;
  TLabelShapeType Shape = TLabelShapeType::lsRoundRect;
  bool ShowGrid = false;
  TGridSize gridSize() const { return gridSize_; }
  void setGridSize(TGridSize g);
  bool snapToGrid() const { return snapToGrid_; }
  void setSnapToGrid(bool on);
  // After a tool placed an object, with its rectangle.
  std::function<void(const QRect&)> DroppedObjectEvent;
  // After any change to the design.
  std::function<void()> LabelChangedEvent;
  // The font the surface's "Font" command starts from and new objects take.
  LayoutFont surfaceFont;
  // Whether another component of the owner window has a name (objects on
  // this surface are checked anyway).
  std::function<bool(const QString&)> ownerNameInUse;
  void setHelp(platform::Help* help) { help_ = help; }
  // Milliseconds for the paste guard and the drag timing; tests set it.
  std::function<qint64()> clock;

  float zoom() const { return zoom_; }
  TGHandle& handle() { return handle_; }
  const ObjectList& objects() const { return objects_; }
  std::vector<TGGraphicControl*> objectPointers() const;
  const QString& clipboardPath() const { return clipboardPath_; }

  // --- Operations
  void SetZoom(float factor);
  bool SaveToFile(const QString& path);
  // designName: the user's name for the design, which a message about a
  // file that cannot be read gives with the file's name.
  bool LoadFromFile(const QString& path, const QString& designName = QString());
  // While LoadFromFile reads: the design's name it was given.
  const QString& designBeingRead() const { return designBeingRead_; }
  void ClearObjects();
  virtual void CreateObject(const QRect& rect) {}
  // Names the object "Special" + n, places and shows it; the surface owns it.
  TGGraphicControl* PlaceObject(std::unique_ptr<TGGraphicControl> object, const QRect& rect);
  void PrintObjects(platform::PrintCanvas& canvas, double left, double top);
  virtual void RefreshData() {}
  void AdvanceCounters();
  void ResetCounters();
  void PullObjectsInside();
  void RemoveObjectsOutside();
  // Objects read from a stream onto the surface: owned, hooked, given the
  // surface's zoom (their geometry scaled when it was stored at zoom 1).
  void adoptObjects(ObjectList objects, bool atZoomOne = true);
  bool nameInUse(const QString& name) const;

  // --- Selection
  void select(TGGraphicControl* o);  // adds to the selection
  void deselect(TGGraphicControl* o);
  void clearSelection();
  void SelectAll();
  // Moves and sizes the selection to a new union rectangle; Locked objects
  // stay put.
  void applyObjectsRect(const QRect& to);
  // The union rectangle a drag from origin to point gives in a zone.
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
  void lockAll(bool on);
  void markAllSelectable(bool selectable);
  void chooseFontForSelection();
  TGGraphicControl* cloneObject(TGGraphicControl* o);
  void undo();
  void redo();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }

  QMenu* surfaceMenu() { return &menu_; }
  // The menu that popped up last (surface or object), for tests.
  QMenu* lastPopup() const { return lastPopup_; }

  // --- ObjectHost
  void objectChanged(TGGraphicControl* object) override;
  void objectNeedsRepaint(TGGraphicControl* object) override;
  void runObjectCommand(TGGraphicControl* object, ObjectCommand command) override;
  void objectUnselectable(TGGraphicControl* object) override;
  void objectFlagsChanged(TGGraphicControl* object) override;
  platform::Ui* ui() const override { return ui_; }
  platform::Help* help() const override { return help_; }
  bool isPrinting() const override { return Printing; }
  QSize surfaceSize() const override { return size(); }

  // The surface's design as undo keeps it: the stream at the current zoom
  // with names, and each object's flags.
  struct Snapshot {
    QByteArray stream;
    std::vector<std::pair<bool, bool>> flags;  // Locked, Unselectable
  };
  Snapshot snapshot() const;
  void restore(const Snapshot& s);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void alignTo(bool leastFirst, int (*edge)(const TGGraphicControl&),
               void (*put)(TGGraphicControl&, int));
  void buildMenu();
  void surfaceMenuOpening();
  void popup(QMenu* menu, QPoint at);
  TGGraphicControl* objectAt(QPoint p) const;
  void paintSurface(QPainter& p);
  QPainterPath shapePath() const;
  void raiseChange();
  void destroyObjects(const std::vector<TGGraphicControl*>& doomed);
  void updateCursor(QPoint p);
  void nudge(int key, bool shift);
  qint64 now() const;
  // Undo: the state before the change being made is kept once per user
  // action; the step closes when control returns to the event loop.
  void openStep();
  void closeStep();

  platform::Ui* ui_;
  platform::Help* help_ = nullptr;
  QString clipboardPath_;
  ObjectList objects_;
  ObjectList buried_;  // destroyed, freed at the next turn of the event loop
  TGHandle handle_;
  float zoom_ = 1.0f;
  TGridSize gridSize_ = TGridSize::gs8x8;
  bool snapToGrid_ = true;
  qint64 lastPaste_ = -1000000;
  bool zooming_ = false;
  bool restoring_ = false;
  bool bulkFlags_ = false;
  QMenu menu_;
  QPointer<QMenu> lastPopup_;

  // Mouse state.
  enum class Mouse { Idle, RubberBand, Pressed, Dragging };
  Mouse mouse_ = Mouse::Idle;
  QPoint origin_;
  QPoint current_;
  int zone_ = 0;
  qint64 pressTime_ = 0;
  bool shiftBand_ = false;
  bool justDoubleClicked_ = false;
  // Keyboard nudge: the union rectangle it would give, shown until the key
  // is released.
  bool nudging_ = false;
  QRect nudgeRect_;

  Snapshot stable_;
  QString designBeingRead_;

  bool stepOpen_ = false;
  std::vector<Snapshot> undo_;
  std::vector<Snapshot> redo_;
};

class TGDataPanel : public TGBasePanel {
  Q_OBJECT
 public:
  using TGBasePanel::TGBasePanel;
  bool DisplayDataValues = true;
  data::RecordCursor* DataSet = nullptr;
  data::Apollo* EngineTable = nullptr;

  void RefreshData() override;
  data::RecordCursor* dataSet() const override { return DataSet; }
  data::Apollo* engineTable() const override { return EngineTable; }
  bool displayDataValues() const override { return DisplayDataValues; }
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
};

class TGLabelPanel : public TGDataPanel {
  Q_OBJECT
 public:
  TGLabelPanel(platform::Ui* ui, const QString& clipboardPath, QWidget* parent = nullptr);
  TLPanelState PanelState() const { return state_; }
  void setPanelState(TLPanelState s);
  void CreateObject(const QRect& rect) override;

 private:
  TLPanelState state_ = TLPanelState::psPointing;
};

}  // namespace layout
