// TGGraphicControl, the base of every layout object, and ObjectHost, what an
// object asks of the design it belongs to.
//
// Objects are light models, not widgets: their geometry is the design's own
// (screen pixels at zoom 1), the design prints them through the print
// canvas, and a view paints them at its zoom and finds the one under the
// mouse by its rectangle in stacking order. A widget per object would add
// window-system state (geometry rounding, z-order, focus, events) that would
// have to be kept in step with the design at every zoom, and printing would
// have to bypass it anyway.
#pragma once

#include <QPainter>
#include <QRect>
#include <QString>
#include <memory>

#include "layout/layout_values.h"

class QMenu;
class QAction;

namespace data {
class Apollo;
class RecordCursor;
}  // namespace data
namespace platform {
class Help;
class PrintCanvas;
class Ui;
}  // namespace platform

namespace layout {

class LayoutReader;
class LayoutWriter;
class MailerSerials;
class TGGraphicControl;

// The commands of every object's menu that act on the surface.
enum class ObjectCommand {
  BringToFront,
  SendToBack,
  Cut,
  Copy,
  Delete,
  Clone,
  CenterVertically,
  CenterHorizontally,
};

// The commands of an object's menu that open a dialog on the object. The
// object only asks; whoever shows the design runs the dialog (so the
// objects, which print without any window, include none).
enum class ObjectEdit {
  Text,             // the "Text" dialog of a fixed text
  Effects3D,        // "3D Effects" of any single-line text
  Field,            // "Select Field" of a data field
  CounterSettings,  // "Counter"
  Symbol,           // "Symbol Selector"
  MultiLineText,    // "Multi-line Text Editor"
  MemoField,        // "Select Field" over the memo fields
  AddressLayout,    // "Address Label Layout"
  Picture,          // "Load Image From Disk"
  ImbSettings,      // "Intelligent Mail Barcode"
  BarcodeSettings,  // "Barcode"
};

// A rectangle of the design's pixels at a zoom: each number times the zoom,
// rounded.
QRect scaledRect(const QRect& r, float zoom);

class ObjectHost {
 public:
  virtual ~ObjectHost() = default;
  // The design changed (LabelChangedEvent).
  virtual void objectChanged(TGGraphicControl* object) = 0;
  // The object looks different; its bounds may have changed.
  virtual void objectNeedsRepaint(TGGraphicControl* object) = 0;
  virtual void runObjectCommand(TGGraphicControl* object, ObjectCommand command) = 0;
  virtual void objectUnselectable(TGGraphicControl* object) = 0;
  // Locked or Unselectable changed (they are not stored, but undo keeps them).
  virtual void objectFlagsChanged(TGGraphicControl* object) {}
  // Runs the dialog of an edit command on the object; true on Ok. Nothing
  // runs where nobody shows the design.
  virtual bool editObject(TGGraphicControl& object, ObjectEdit edit) { return false; }
  virtual platform::Ui* ui() const = 0;
  virtual platform::Help* help() const { return nullptr; }
  // The record source of data objects; null on a surface without one.
  virtual data::RecordCursor* dataSet() const { return nullptr; }
  // The table engine over the same open file (memo fields are read through
  // it); null where the surface has none.
  virtual data::Apollo* engineTable() const { return nullptr; }
  virtual bool displayDataValues() const { return true; }
  virtual bool isPrinting() const { return false; }
  // The size of the page the objects lie on (a label), in the design's
  // pixels; empty where there is none.
  virtual QSize surfaceSize() const { return {}; }
  // The serial numbers the pieces of a run take; null where nothing runs.
  virtual MailerSerials* mailerSerials() { return nullptr; }
  // An object cannot print what it must (its serial numbers ran out): the
  // run stops and tells the user why. Nothing happens where nothing runs.
  virtual void failPrinting(const QString& why) {}
};

class TGGraphicControl {
 public:
  TGGraphicControl();
  virtual ~TGGraphicControl();
  TGGraphicControl(const TGGraphicControl&) = delete;
  TGGraphicControl& operator=(const TGGraphicControl&) = delete;

  virtual QString className() const = 0;

  const QString& name() const { return name_; }
  void setName(const QString& name) { name_ = name; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  int cursor() const { return cursor_; }
  void setCursor(int cursor) { cursor_ = cursor; }
  const QString& hint() const { return hint_; }
  void setHint(const QString& hint) { hint_ = hint; }

  // The design's numbers: screen pixels at zoom 1, whatever the zoom the
  // object is shown at.
  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  QRect boundsRect() const { return QRect(left_, top_, width_, height_); }
  // Moves and sizes the object (a size below 1 becomes 1), then runs
  // boundsChanged unless the object is being read.
  void setBounds(int left, int top, int width, int height);
  void setLeft(int v) { setBounds(v, top_, width_, height_); }
  void setTop(int v) { setBounds(left_, v, width_, height_); }
  void setWidth(int v) { setBounds(left_, top_, v, height_); }
  void setHeight(int v) { setBounds(left_, top_, width_, v); }

  // The zoom the object is drawn at (a view's; never stored and never
  // applied to the geometry) and the rectangle it is drawn in: the
  // geometry times the zoom, rounded.
  float scale() const { return scale_; }
  void setScale(float s) {
    if (s == scale_) return;
    scale_ = s;
    scaleChanged();
  }
  QRect displayRect() const;
  bool locked() const { return locked_; }
  void setLocked(bool on);
  bool unselectable() const { return unselectable_; }
  void setUnselectable(bool on);
  const QRect& lastBounds() const { return lastBounds_; }
  bool isLoading() const { return loading_; }
  void setLoading(bool on) { loading_ = on; }

  ObjectHost* host() const { return host_; }
  void setHost(ObjectHost* host) { host_ = host; }

  // The object's menu, built on first use with the base items and the
  // class's own; menuOpening sets check marks before it shows.
  QMenu* objectMenu();
  QAction* lockedMenuItem() const { return lockedItem_; }

  // --- The virtual operations, in their order -------------------------------
  virtual void boundsChanged();
  virtual void menuOpening();
  virtual void applyFont(const LayoutFont& font) {}
  virtual void refreshData() {}
  virtual void clearDataForSave() {}
  virtual void advanceCounter() {}
  virtual void resetCounter() {}
  // Draws the object with its top-left corner at (left + Left / p, top +
  // Top / p) inches, p the screen's pixels per inch.
  virtual void printObject(platform::PrintCanvas& canvas, double left, double top) {}

  // After the object was made or read: the object is complete.
  virtual void loaded() {}
  // Paints in view pixels at the object's scale, in displayRect() (the
  // painter is not translated).
  virtual void paint(QPainter& p) {}

  // --- The stream -----------------------------------------------------------
  virtual void writeProperties(LayoutWriter& w) const;
  // Sets one property from the reader; false when the class has no such
  // property (value errors are the reader's).
  virtual bool readProperty(const QByteArray& path, LayoutReader& r);

 protected:
  virtual void scaleChanged() {}
  // The class's items after the base items.
  virtual void addMenuItems(QMenu* menu) {}
  // The design changed: notification and repaint.
  void changed();
  void repaint();
  // Geometry set by the object itself (automatic sizing): no notification.
  void setSizeQuietly(int width, int height);
  // Design pixels in inches.
  double toInches(double v) const;
  // Asks the host to run an edit command's dialog; false without one.
  bool requestEdit(ObjectEdit edit);

 private:
  QString name_;
  int tag_ = 0;
  int cursor_ = 0;
  QString hint_;
  int left_ = 0, top_ = 0, width_ = 10, height_ = 15;
  float scale_ = 1.0f;
  bool locked_ = false;
  bool unselectable_ = false;
  bool loading_ = false;
  QRect lastBounds_;
  ObjectHost* host_ = nullptr;
  std::unique_ptr<QMenu> menu_;
  QAction* lockedItem_ = nullptr;
  QAction* unselectableItem_ = nullptr;
};

}  // namespace layout
