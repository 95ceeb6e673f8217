/*
 * Shows a Design as an editable surface and acts as its DesignView. TGHandle holds the selected
 * objects, and mouse, keyboard and menu commands act on that selection through the design, which
 * keeps the undo steps. A drag, a rubber band or a nudge is first only an outline painted over the
 * objects, and it is applied to the design when the mouse button or the key is released. Mouse
 * positions are surface pixels and are divided by zoom_ before they reach the design. When no
 * pointing tool is active, TGLabelPanel::CreateObject turns a band into a new object of the
 * current tool's kind.
 */
#include "layout/design_surface.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>

#include "data/settings.h"
#include "layout/barcode_2d.h"
#include "layout/barcode_objects.h"
#include "layout/image_object.h"
#include "layout/imb_barcode.h"
#include "layout/multiline_objects.h"
#include "layout/object_editors.h"
#include "layout/shape_objects.h"
#include "layout/text_objects.h"
#include "platform/ui.h"

namespace layout {
namespace {

// Pixels the frame lies outside the selected objects.
constexpr int kFrameMargin = 2;
// A press shorter than this is a click, whatever the mouse did meanwhile.
constexpr qint64 kClickMs = 150;
// The button must be held this long before a move starts a drag.
constexpr qint64 kDragDelayMs = 10;
// Pastes closer together than this are key repeat.
constexpr qint64 kPasteGuardMs = 1000;

// Truncates to a multiple of the grid step (towards minus infinity, so that
// a negative coordinate snaps the same way as a positive one).
int snap(int v, int step) {
  // Example with step 8: 13 snaps to 8, and -3 gives q = -((3 + 7) / 8) = -1, so it snaps to -8.
  if (step <= 1) return v;
  const int q = v >= 0 ? v / step : -((-v + step - 1) / step);
  return q * step;
}

}  // namespace

// --- TGHandle --------------------------------------------------------------------

bool TGHandle::isSelected(const TGGraphicControl* o) const {
  return std::find(selected_.begin(), selected_.end(), o) != selected_.end();
}

QRect TGHandle::objectsRect() const {
  QRect u;
  for (const TGGraphicControl* o : selected_) u |= o->boundsRect();
  return u;
}

QRect TGHandle::frame() const {
  // With nothing selected, the frame is a fixed 24 x 24 square at the origin.
  if (selected_.empty()) return QRect(0, 0, 24, 24);
  QRect u;
  for (const TGGraphicControl* o : selected_) u |= scaledRect(o->boundsRect(), zoom_);
  // Width + 5 is the margin of 2 on the left plus 3 on the right, so the frame reaches one pixel
  // past the far edge of the objects.
  return QRect(u.left() - kFrameMargin, u.top() - kFrameMargin, u.width() + 5, u.height() + 5);
}

int TGHandle::zoneAt(QPoint p) const {
  // Handles exist only for a single object; with several selected, the whole frame is a move zone.
  if (selected_.size() != 1) return 0;
  const QRect f = frame();
  const int l = f.left(), t = f.top(), r = f.left() + f.width(), b = f.top() + f.height();
  const int mx = l + f.width() / 2, my = t + f.height() / 2;
  auto near = [](int a, int b, int within) { return std::abs(a - b) <= within; };
  int zone = 0;
  // Later matches win, in this order.
  if (near(p.x(), l, 8) && near(p.y(), t, 8)) zone = 1;
  if (near(p.x(), r, 8) && near(p.y(), b, 8)) zone = 4;
  if (near(p.x(), r, 8) && near(p.y(), t, 8)) zone = 2;
  if (near(p.x(), l, 8) && near(p.y(), b, 8)) zone = 3;
  if (near(p.x(), mx, 6) && near(p.y(), t, 8)) zone = 5;
  if (near(p.x(), mx, 6) && near(p.y(), b, 8)) zone = 7;
  if (near(p.y(), my, 6) && near(p.x(), l, 8)) zone = 6;
  if (near(p.y(), my, 6) && near(p.x(), r, 8)) zone = 8;
  return zone;
}

// --- TGBasePanel -----------------------------------------------------------------

TGBasePanel::TGBasePanel(Design& design, platform::Ui* ui, const QString& clipboardPath,
                         QWidget* parent)
    : QWidget(parent), design_(design), ui_(ui), clipboardPath_(clipboardPath) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The surface's menus come with the right button: the window's own
  // context menu ("What's This?") must not pop up over them.
  setContextMenuPolicy(Qt::PreventContextMenu);
  // clock is a replaceable time source; press lengths, drag delays and the paste guard all read it
  // through now().
  clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
  buildMenu();
  design_.setView(this);
  // The design as it is when the panel attaches is where undo stops.
  design_.keepUndoSteps();
  fitToDesign();
}

TGBasePanel::~TGBasePanel() {
  // The clipboard file belongs to this panel, and it goes with it.
  if (!clipboardPath_.isEmpty()) QFile::remove(clipboardPath_);
  handle_.selected_.clear();
  // The view is unset only if it is still this panel, so a panel that has since replaced it is
  // left attached.
  if (design_.view() == this) design_.setView(nullptr);
}

qint64 TGBasePanel::now() const {
  return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

void TGBasePanel::setGridSize(TGridSize g) {
  gridSize_ = g;
  handle_.GridX = handle_.GridY = g == TGridSize::gs4x4 ? 4 : 8;
}

void TGBasePanel::setSnapToGrid(bool on) {
  snapToGrid_ = on;
  const int step = !on ? 1 : gridSize_ == TGridSize::gs4x4 ? 4 : 8;
  // With snapping off, the step is 1, which snap() returns unchanged.
  handle_.GridX = handle_.GridY = step;
}

void TGBasePanel::tell(const QString& message) {
  if (ui_ && !message.isEmpty()) ui_->infoBox(message);
}

QRect TGBasePanel::toDesign(const QRect& r) const {
  // Example at zoom 2: a band at (100, 50) sized 40 x 20 becomes (50, 25) sized 20 x 10 in design
  // pixels.
  if (zoom_ == 1.0f) return r;
  const double z = zoom_;
  return QRect(qRound(r.left() / z), qRound(r.top() / z), qRound(r.width() / z),
               qRound(r.height() / z));
}

// --- What the design tells ---------------------------------------------------------

void TGBasePanel::designChanged() {
  if (LabelChangedEvent) LabelChangedEvent();
  update();
}

void TGBasePanel::designReplaced() {
  update();
}

void TGBasePanel::designResized() {
  fitToDesign();
}

void TGBasePanel::objectNeedsRepaint(TGGraphicControl*) {
  update();
}

void TGBasePanel::objectsRemoved(ObjectList removed) {
  // Removed objects leave the selection first, so selected_ never points at an object that is
  // about to be freed.
  for (auto& o : removed) std::erase(handle_.selected_, o.get());
  // An object is often deleted from its own menu, whose action is still
  // running: the object (and its menu) goes when control returns to the
  // event loop.
  for (auto& o : removed) buried_.push_back(std::move(o));
  QTimer::singleShot(0, this, [this] { buried_.clear(); });
  update();
}

void TGBasePanel::undoStepOpened() {
  // Everything one user action changes happens before control returns to
  // the event loop, so the step closes there (an action that runs a dialog
  // holds it open until the action ends).
  QTimer::singleShot(0, this, [this] { design_.closeStep(); });
}

bool TGBasePanel::editObject(TGGraphicControl& object, ObjectEdit edit) {
  // The editor's changes, however many there are, form one undo step that closes when the dialog
  // ends.
  design_.beginAction();
  const bool done = runObjectEditor(object, edit, ui_, help_, settings_);
  design_.endAction();
  update();
  return done;
}

void TGBasePanel::editPlaced(TGGraphicControl& object, ObjectEdit edit) {
  // There is no begin or end of action here: objects are placed inside the action that
  // mouseReleaseEvent opens around CreateObject, so placing and editing are one step.
  runObjectEditor(object, edit, ui_, help_, settings_);
}

// --- Objects ------------------------------------------------------------------------

TGGraphicControl* TGBasePanel::PlaceObject(std::unique_ptr<TGGraphicControl> object,
                                           const QRect& rect) {
  TGGraphicControl* placed = design_.placeObject(std::move(object), rect);
  update();
  return placed;
}

void TGBasePanel::ClearObjects() {
  // The selection is cleared before the design frees its objects, so no pointer to them stays
  // behind.
  clearSelection();
  design_.clear();
}

bool TGBasePanel::SaveToFile(const QString& path) {
  QString error;
  const bool ok = design_.save(path, &error);
  tell(error);
  update();
  return ok;
}

bool TGBasePanel::LoadFromFile(const QString& path, const QString& designName) {
  QString error;
  const bool ok = design_.load(path, &error, designName);
  tell(error);
  return ok;
}

void TGBasePanel::RefreshData() {
  design_.refreshData();
  update();
}

void TGBasePanel::PullObjectsInside() {
  clearSelection();
  design_.pullObjectsInside();
  update();
}

void TGBasePanel::RemoveObjectsOutside() {
  clearSelection();
  design_.removeObjectsOutside();
}

void TGBasePanel::fitToDesign() {
  // The widget takes the size of the page as drawn at the current zoom.
  const QSize size = shown(QRect(QPoint(0, 0), design_.size())).size();
  if (size != this->size()) resize(size);
  update();
}

TGGraphicControl* TGBasePanel::objectAt(QPoint p) const {
  const ObjectList& objects = design_.objects();
  // The walk runs from the end of the list, which is the top of the stack, so where objects
  // overlap the one painted last is found.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    if (shown((*it)->boundsRect()).contains(p)) return it->get();
  }
  return nullptr;
}

void TGBasePanel::SetZoom(float factor) {
  // The design keeps its numbers: only what is shown changes.
  if (factor <= 0 || factor == zoom_) return;
  zoom_ = factor;
  handle_.zoom_ = factor;
  fitToDesign();
}

// --- Selection ----------------------------------------------------------------------

void TGBasePanel::select(TGGraphicControl* o) {
  // Null, unselectable and already selected objects are ignored, so the selection never holds
  // duplicates.
  if (!o || o->unselectable() || handle_.isSelected(o)) return;
  handle_.selected_.push_back(o);
  setFocus();
  update();
}

void TGBasePanel::deselect(TGGraphicControl* o) {
  std::erase(handle_.selected_, o);
  update();
}

void TGBasePanel::clearSelection() {
  handle_.selected_.clear();
  update();
}

void TGBasePanel::SelectAll() {
  clearSelection();
  for (const auto& o : design_.objects()) select(o.get());
}

void TGBasePanel::objectUnselectable(TGGraphicControl* o) {
  deselect(o);
}

QRect TGBasePanel::dragTarget(int zone, QPoint origin, QPoint point) const {
  // The mouse moves in screen pixels, the objects in the design's: the
  // movement is taken back to the design's pixels and snapped there, so
  // that the numbers stored land on the grid at any zoom.
  const QRect u = handle_.objectsRect();
  const QSize page = design_.size();
  const int gx = handle_.GridX, gy = handle_.GridY;
  // Example at zoom 2: a 16-pixel mouse move is 8 design pixels, and this is then snapped to the
  // grid.
  int dx = qRound((point.x() - origin.x()) / static_cast<double>(zoom_));
  int dy = qRound((point.y() - origin.y()) / static_cast<double>(zoom_));
  int left = u.left(), top = u.top();
  int right = u.left() + u.width(), bottom = u.top() + u.height();  // one past
  if (zone == 0) {
    // The frame's corner stays on the surface.
    dx = std::clamp(
        dx, -(u.left() - kFrameMargin),
        std::max(-(u.left() - kFrameMargin), page.width() - 1 - (u.left() - kFrameMargin)));
    dy = std::clamp(
        dy, -(u.top() - kFrameMargin),
        std::max(-(u.top() - kFrameMargin), page.height() - 1 - (u.top() - kFrameMargin)));
    left = snap(u.left() + dx, gx);
    top = snap(u.top() + dy, gy);
    return QRect(left, top, u.width(), u.height());
  }
  // Each edge moves only for the zones that hold it; for example, zone 6 (left middle) moves the
  // left edge only.
  const bool moveLeft = zone == 1 || zone == 3 || zone == 6;
  const bool moveRight = zone == 2 || zone == 4 || zone == 8;
  const bool moveTop = zone == 1 || zone == 2 || zone == 5;
  const bool moveBottom = zone == 3 || zone == 4 || zone == 7;
  if (moveLeft) left = snap(u.left() + dx, gx);
  if (moveRight) right = snap(right + dx, gx);
  if (moveTop) top = snap(u.top() + dy, gy);
  if (moveBottom) bottom = snap(bottom + dy, gy);
  // A frame never gets smaller than 5 pixels: the objects inside never
  // smaller than one.
  if (right - left < 1) {
    if (moveLeft)
      left = right - 1;
    else
      right = left + 1;
  }
  if (bottom - top < 1) {
    if (moveTop)
      top = bottom - 1;
    else
      bottom = top + 1;
  }
  return QRect(left, top, right - left, bottom - top);
}

void TGBasePanel::applyObjectsRect(const QRect& to) {
  const QRect from = handle_.objectsRect();
  if (from == to || handle_.selected_.empty()) return;
  // Every unlocked object is shifted and resized by the same amounts as the union. When two
  // objects spanning 100 pixels are widened to 120, each grows by 20, not in proportion.
  const int dl = to.left() - from.left(), dt = to.top() - from.top();
  const int dw = to.width() - from.width(), dh = to.height() - from.height();
  for (TGGraphicControl* o : handle_.selected_) {
    if (o->locked()) continue;
    o->setBounds(o->left() + dl, o->top() + dt, o->width() + dw, o->height() + dh);
  }
  update();
}

// --- Commands ------------------------------------------------------------------------

void TGBasePanel::copySelection() {
  tell(TGLabelObjectFiler::WriteSelection(clipboardPath_, handle_.selected_));
}

void TGBasePanel::cutSelection() {
  copySelection();
  deleteSelection();
}

void TGBasePanel::deleteSelection() {
  if (handle_.selected_.empty()) return;
  // changed() comes before the removal, so the undo step opens while the objects are still there.
  // The selection is passed as a copy because the removal erases from handle_.selected_.
  design_.changed();
  design_.remove(std::vector<TGGraphicControl*>(handle_.selected_));
}

void TGBasePanel::pasteClipboard() {
  const qint64 t = now();
  // Example: pastes at 5000 ms and 5600 ms; the second is dropped as key repeat. lastPaste_ moves
  // only when a clipboard file exists.
  if (t - lastPaste_ < kPasteGuardMs) return;
  if (!QFile::exists(clipboardPath_)) return;
  lastPaste_ = t;
  TGLabelObjectFiler::FileRead read =
      TGLabelObjectFiler::ReadPaste(clipboardPath_, design_.readOptions());
  if (!read.objects.empty()) {
    design_.changed();
    design_.adopt(std::move(read.objects));
  }
  tell(read.error);
  update();
}

void TGBasePanel::bringToFront() {
  if (handle_.selected_.empty()) return;
  design_.changed();
  // Each selected object is raised in selection order, so the last one selected ends up on top.
  for (TGGraphicControl* o : handle_.selected_) design_.bringToFront(o);
  update();
}

void TGBasePanel::sendToBack() {
  if (handle_.selected_.empty()) return;
  design_.changed();
  // Each object is lowered in turn, so the last one selected ends up lowest. The selection is
  // dropped afterwards.
  for (TGGraphicControl* o : handle_.selected_) design_.sendToBack(o);
  clearSelection();
}

void TGBasePanel::alignTo(bool leastFirst, int (*edge)(const TGGraphicControl&),
                          void (*put)(TGGraphicControl&, int)) {
  const auto& s = handle_.selected_;
  if (s.empty()) return;
  int v = edge(*s[0]);
  // Example with alignRight: right edges at 100 and 130 are both moved to 130.
  for (auto* o : s) v = leastFirst ? std::min(v, edge(*o)) : std::max(v, edge(*o));
  // Alignment moves Locked objects too.
  for (auto* o : s) put(*o, v);
}

void TGBasePanel::alignLeft() {
  alignTo(
      true, [](const TGGraphicControl& o) { return o.left(); },
      [](TGGraphicControl& o, int v) { o.setLeft(v); });
}

void TGBasePanel::alignRight() {
  alignTo(
      false, [](const TGGraphicControl& o) { return o.left() + o.width(); },
      [](TGGraphicControl& o, int v) { o.setLeft(v - o.width()); });
}

void TGBasePanel::alignTops() {
  alignTo(
      true, [](const TGGraphicControl& o) { return o.top(); },
      [](TGGraphicControl& o, int v) { o.setTop(v); });
}

void TGBasePanel::alignBottoms() {
  alignTo(
      false, [](const TGGraphicControl& o) { return o.top() + o.height(); },
      [](TGGraphicControl& o, int v) { o.setTop(v - o.height()); });
}

void TGBasePanel::centerVertically() {
  const int height = design_.size().height();
  // Integer halves: on a 200-pixel-high page, an object 31 high gets top 100 - 15 = 85.
  for (auto* o : handle_.selected_) o->setTop(height / 2 - o->height() / 2);
}

void TGBasePanel::centerHorizontally() {
  const int width = design_.size().width();
  for (auto* o : handle_.selected_) o->setLeft(width / 2 - o->width() / 2);
}

void TGBasePanel::chooseFontForSelection() {
  if (!ui_ || handle_.selected_.empty()) return;
  // The font dialog starts from the surface's default font, not from the selected objects' fonts;
  // cancelling it changes nothing.
  QFont f = surfaceFont.toQFont();
  f.setPointSize(surfaceFont.size);
  QColor color = toQColor(surfaceFont.color);
  if (!ui_->chooseFont(&f, &color)) return;
  const LayoutFont chosen = LayoutFont::fromQFont(f, fromQColor(color));
  for (auto* o : handle_.selected_) o->applyFont(chosen);
}

TGGraphicControl* TGBasePanel::cloneObject(TGGraphicControl* o) {
  QString error;
  std::unique_ptr<TGGraphicControl> made =
      TGLabelObjectFiler::CloneObject(*o, design_.readOptions(), &error);
  if (!made) {
    tell(error);
    return nullptr;
  }
  TGGraphicControl* copy = made.get();
  // With loading set, the copy is moved 25 pixels down, as placeObject does around setBounds.
  copy->setLoading(true);
  copy->setTop(copy->top() + 25);
  copy->setLoading(false);
  design_.changed();
  // The copy is the last object read: in front.
  ObjectList one;
  one.push_back(std::move(made));
  design_.adopt(std::move(one));
  auto& sel = handle_.selected_;
  const auto it = std::find(sel.begin(), sel.end(), o);
  // The copy takes the original's place in the selection, so further commands act on the copy.
  if (it != sel.end()) *it = copy;
  update();
  return copy;
}

void TGBasePanel::runObjectCommand(TGGraphicControl* o, ObjectCommand c) {
  // Cut, Copy and Delete act on the whole selection when the object is part
  // of it, otherwise on the object alone.
  const bool inSelection = handle_.isSelected(o);
  // A command on an object outside the selection leaves the selection as it
  // was (less the object, when it is gone).
  auto onObjectAlone = [this, o](void (TGBasePanel::*command)()) {
    const auto kept = handle_.selected_;
    // The object is made the whole selection for the command. Afterwards the earlier selection is
    // put back, less any objects the command removed from the design.
    handle_.selected_ = {o};
    (this->*command)();
    handle_.selected_.clear();
    for (TGGraphicControl* k : kept) {
      if (design_.contains(k)) {
        handle_.selected_.push_back(k);
      }
    }
  };
  switch (c) {
    case ObjectCommand::BringToFront:
    case ObjectCommand::SendToBack:
    case ObjectCommand::CenterVertically:
    case ObjectCommand::CenterHorizontally: {
      const auto kept = handle_.selected_;
      handle_.selected_ = {o};
      if (c == ObjectCommand::BringToFront) bringToFront();
      if (c == ObjectCommand::SendToBack) sendToBack();
      if (c == ObjectCommand::CenterVertically) centerVertically();
      if (c == ObjectCommand::CenterHorizontally) centerHorizontally();
      // sendToBack has already cleared the selection, so after Send To Back it stays empty; the
      // other commands get the earlier selection back.
      handle_.selected_ = c == ObjectCommand::SendToBack ? decltype(kept){} : kept;
      break;
    }
    case ObjectCommand::Cut:
    case ObjectCommand::Copy:
    case ObjectCommand::Delete: {
      void (TGBasePanel::*command)() = c == ObjectCommand::Cut    ? &TGBasePanel::cutSelection
                                       : c == ObjectCommand::Copy ? &TGBasePanel::copySelection
                                                                  : &TGBasePanel::deleteSelection;
      if (inSelection) {
        (this->*command)();
      } else {
        onObjectAlone(command);
      }
      break;
    }
    case ObjectCommand::Clone:
      cloneObject(o);
      break;
  }
  update();
}

// --- Menus ----------------------------------------------------------------------------

void TGBasePanel::buildMenu() {
  auto add = [this](const char* caption, std::function<void()> f) {
    QAction* a = menu_.addAction(QString::fromLatin1(caption), this, std::move(f));
    // The object name is the caption, and surfaceMenuOpening uses it to pick each action's enabled
    // rule.
    a->setObjectName(QString::fromLatin1(caption));
    return a;
  };
  add("Undo", [this] { undo(); })->setShortcut(QKeySequence::Undo);
  add("Redo", [this] { redo(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  menu_.addSeparator();
  add("Bring To Front", [this] { bringToFront(); });
  add("Send To Back", [this] { sendToBack(); });
  menu_.addSeparator();
  add("Cut", [this] { cutSelection(); });
  add("Copy", [this] { copySelection(); });
  add("Paste", [this] { pasteClipboard(); });
  menu_.addSeparator();
  add("Delete", [this] { deleteSelection(); });
  menu_.addSeparator();
  add("Align Left", [this] { alignLeft(); });
  add("Align Right", [this] { alignRight(); });
  add("Align Tops", [this] { alignTops(); });
  add("Align Bottoms", [this] { alignBottoms(); });
  menu_.addSeparator();
  add("Center Vertically", [this] { centerVertically(); });
  add("Center Horizontally", [this] { centerHorizontally(); });
  menu_.addSeparator();
  add("Lock All", [this] { lockAll(true); });
  add("Unlock All", [this] { lockAll(false); });
  menu_.addSeparator();
  add("Mark All Selectable", [this] { markAllSelectable(true); });
  add("Mark All Unselectable", [this] { markAllSelectable(false); });
  add("Select All", [this] { SelectAll(); });
  menu_.addSeparator();
  add("Font", [this] { chooseFontForSelection(); });
  connect(&menu_, &QMenu::aboutToShow, this, [this] { surfaceMenuOpening(); });
}

void TGBasePanel::surfaceMenuOpening() {
  const bool selection = !handle_.selected_.empty();
  for (QAction* a : menu_.actions()) {
    const QString n = a->objectName();
    if (n.isEmpty()) continue;
    if (n == "Paste") {
      a->setEnabled(QFile::exists(clipboardPath_));
    } else if (n == "Lock All" || n == "Unlock All") {
      a->setEnabled(!design_.isEmpty());
    } else if (n == "Undo") {
      // Undo is also offered while a step is open, since undo closes it before stepping back.
      a->setEnabled(canUndo() || design_.stepOpen());
    } else if (n == "Redo") {
      a->setEnabled(canRedo());
    } else if (n == "Mark All Selectable" || n == "Mark All Unselectable" || n == "Select All") {
      a->setEnabled(true);
    } else {
      // Every other command needs a selection.
      a->setEnabled(selection);
    }
  }
}

void TGBasePanel::popup(QMenu* menu, QPoint at) {
  lastPopup_ = menu;
  menu->popup(mapToGlobal(at));
}

// --- Mouse ---------------------------------------------------------------------------

void TGBasePanel::updateCursor(QPoint p) {
  if (!Pointing) {
    // While a placing tool is chosen, the surface shows only the placing cursor.
    setCursor(Qt::DragMoveCursor);
    return;
  }
  if (handle_.visible() && handle_.frame().contains(p)) {
    switch (handle_.zoneAt(p)) {
      case 1:
      case 4:
        setCursor(Qt::SizeFDiagCursor);
        return;
      case 2:
      case 3:
        setCursor(Qt::SizeBDiagCursor);
        return;
      case 5:
      case 7:
        setCursor(Qt::SizeVerCursor);
        return;
      case 6:
      case 8:
        setCursor(Qt::SizeHorCursor);
        return;
      default:
        setCursor(Qt::OpenHandCursor);  // the grab hand
        return;
    }
  }
  setCursor(objectAt(p) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TGBasePanel::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  setFocus();
  justDoubleClicked_ = false;
  // A press inside the frame works on the selection as a whole: the right button opens the surface
  // menu, not an object's menu.
  if (Pointing && handle_.visible() && handle_.frame().contains(p)) {
    if (e->button() == Qt::RightButton) {
      popup(&menu_, p);
      return;
    }
    if (e->button() == Qt::LeftButton) {
      // With Shift, a selected object under the frame leaves the selection.
      TGGraphicControl* o = objectAt(p);
      if (shift && o && handle_.isSelected(o)) {
        deselect(o);
        return;
      }
      if (shift && o && !o->unselectable()) {
        select(o);
        return;
      }
      // A press inside the frame starts a drag at once. A press on an unselected object becomes a
      // drag only after the delay in mouseMoveEvent.
      mouse_ = Mouse::Dragging;
      origin_ = current_ = p;
      zone_ = handle_.zoneAt(p);
      pressTime_ = now();
    }
    return;
  }
  TGGraphicControl* o = objectAt(p);
  if (o && Pointing && !o->unselectable()) {
    if (!shift) clearSelection();
    select(o);
    // An object's own menu opens only when it ends up the only selected object; with Shift added
    // to a selection, the right button opens nothing.
    if (e->button() == Qt::RightButton && handle_.selected_.size() == 1) {
      popup(o->objectMenu(), p);
      return;
    }
    if (e->button() == Qt::LeftButton) {
      mouse_ = Mouse::Pressed;
      origin_ = current_ = p;
      zone_ = handle_.zoneAt(p);
      pressTime_ = now();
    }
    return;
  }
  // The background (or an unselectable object, or any object under a tool).
  if (e->button() == Qt::RightButton) {
    if (Pointing) popup(&menu_, p);
    return;
  }
  // Any press other than the right button starts a band, which either selects objects or marks
  // where a tool places its object.
  mouse_ = Mouse::RubberBand;
  shiftBand_ = shift;
  origin_ = current_ = p;
  update();
}

void TGBasePanel::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (mouse_ == Mouse::Pressed && (e->buttons() & Qt::LeftButton) &&
      now() - pressTime_ > kDragDelayMs && !justDoubleClicked_) {
    mouse_ = Mouse::Dragging;
  }
  if (mouse_ == Mouse::Dragging || mouse_ == Mouse::RubberBand) {
    // The end point is held inside the widget, so an outline never runs off the surface.
    current_ = QPoint(std::clamp(p.x(), 0, std::max(0, width() - 1)),
                      std::clamp(p.y(), 0, std::max(0, height() - 1)));
    update();
    return;
  }
  updateCursor(p);
}

void TGBasePanel::mouseReleaseEvent(QMouseEvent* e) {
  const Mouse was = mouse_;
  mouse_ = Mouse::Idle;
  if (was == Mouse::Dragging) {
    // A short press is a click: nothing moves, however far the mouse went.
    if (now() - pressTime_ >= kClickMs && !justDoubleClicked_) {
      const QRect target = dragTarget(zone_, origin_, current_);
      applyObjectsRect(target);
    }
    update();
    // A drag made one step on its own, closed here rather than at the next event-loop turn.
    design_.closeStep();
    return;
  }
  if (was != Mouse::RubberBand) return;
  const QRect band(std::min(origin_.x(), current_.x()), std::min(origin_.y(), current_.y()),
                   std::abs(current_.x() - origin_.x()), std::abs(current_.y() - origin_.y()));
  update();
  // With a tool chosen, the band (in design pixels) is where the new object goes.
  if (!Pointing) {
    // Placing an object and the dialog that follows are one step.
    design_.beginAction();
    CreateObject(toDesign(band));
    design_.endAction();
    return;
  }
  if (!shiftBand_) clearSelection();
  for (const auto& o : design_.objects()) {
    // The band is widened by one pixel, so a zero-sized band from a plain click still hits the
    // object under it.
    if (!shown(o->boundsRect()).intersects(band.adjusted(0, 0, 1, 1))) continue;
    // With Shift, objects the band touches switch state: selected ones leave the selection and the
    // others join it.
    if (shiftBand_ && handle_.isSelected(o.get())) {
      deselect(o.get());
    } else {
      select(o.get());
    }
  }
}

void TGBasePanel::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  justDoubleClicked_ = true;
  mouse_ = Mouse::Idle;
  TGGraphicControl* o = nullptr;
  // Over the frame of a single selection, the selected object's menu opens even where another
  // object lies on top.
  if (handle_.visible() && handle_.frame().contains(p) && handle_.selected_.size() == 1) {
    o = handle_.selected_[0];
  } else {
    o = objectAt(p);
    if (o && o->unselectable()) o = nullptr;
  }
  if (o && Pointing) popup(o->objectMenu(), p);
}

// --- Keyboard ---------------------------------------------------------------------------

void TGBasePanel::keyPressEvent(QKeyEvent* e) {
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  if (ctrl && e->key() == Qt::Key_C) {
    copySelection();
  } else if (ctrl && e->key() == Qt::Key_X) {
    cutSelection();
  } else if (ctrl && e->key() == Qt::Key_V) {
    pasteClipboard();
  } else if (ctrl && e->key() == Qt::Key_Z) {
    undo();
  } else if (ctrl && e->key() == Qt::Key_Y) {
    redo();
  } else if (e->key() == Qt::Key_Delete) {
    deleteSelection();
  } else if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right || e->key() == Qt::Key_Up ||
             e->key() == Qt::Key_Down) {
    nudge(e->key(), shift);
  } else {
    // Keys not handled here go to QWidget and close no undo step.
    QWidget::keyPressEvent(e);
    return;
  }
  design_.closeStep();
}

void TGBasePanel::nudge(int key, bool shift) {
  if (handle_.selected_.empty()) return;
  if (!nudging_) {
    nudging_ = true;
    // The rectangle is taken once, when a run of presses starts; repeats move only nudgeRect_, and
    // the objects move when the key is released.
    nudgeRect_ = handle_.objectsRect();
  }
  QRect r = nudgeRect_;
  if (!shift) {
    const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
    const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
    const QRect moved = r.translated(dx, dy);
    const QSize page = design_.size();
    // A move that would put any part of the union off the page is refused, so the rectangle stops
    // at the edge.
    if (moved.left() >= 0 && moved.top() >= 0 && moved.left() + moved.width() <= page.width() &&
        moved.top() + moved.height() <= page.height()) {
      r = moved;
    }
  } else if (handle_.selected_.size() == 1) {
    // Shift resizes a single object only: it shrinks no smaller than 11 pixels and grows only up
    // to the page's right or bottom edge.
    if (key == Qt::Key_Left && r.width() > 10) r.setWidth(r.width() - 1);
    if (key == Qt::Key_Up && r.height() > 10) r.setHeight(r.height() - 1);
    const QSize page = design_.size();
    if (key == Qt::Key_Right && r.left() + r.width() < page.width()) r.setWidth(r.width() + 1);
    if (key == Qt::Key_Down && r.top() + r.height() < page.height()) r.setHeight(r.height() + 1);
  }
  nudgeRect_ = r;
  update();
}

void TGBasePanel::keyReleaseEvent(QKeyEvent* e) {
  // Released auto-repeat keys are ignored, so a held arrow key gives one change and one undo step.
  if (e->isAutoRepeat() || !nudging_) {
    QWidget::keyReleaseEvent(e);
    return;
  }
  nudging_ = false;
  applyObjectsRect(nudgeRect_);
  design_.closeStep();
}

// --- Painting ------------------------------------------------------------------------------

QPainterPath TGBasePanel::shapePath() const {
  QPainterPath path;
  // One pixel larger than the widget, so the shape's right and bottom edges fall just outside it.
  const QRectF r(0, 0, width() + 1, height() + 1);
  switch (Shape) {
    case TLabelShapeType::lsRectangle:
      path.addRect(r);
      break;
    case TLabelShapeType::lsRoundRect:
      path.addRoundedRect(r, 12, 12);
      break;
    case TLabelShapeType::lsEllipse:
      path.addEllipse(r);
      break;
  }
  return path;
}

void TGBasePanel::paintSurface(QPainter& p) {
  const QPainterPath shape = shapePath();
  p.fillRect(rect(), Qt::white);
  p.save();
  p.setClipPath(shape);
  // Both pictures are clipped to the label shape; the colour picture is drawn over the plain one.
  if (!Picture.isNull()) p.drawImage(rect(), Picture);
  if (!ColorPicture.isNull()) p.drawImage(rect(), ColorPicture);
  p.restore();
  if (DrawOutline) {
    p.save();
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shapePath().translated(0, 0));
    p.restore();
  }
  p.save();
  paintBackdrop(p);
  p.restore();
  if (ShowGrid) {
    // Dots every 4 pixels whatever the grid step, ANDed with the picture.
    p.save();
    p.setClipPath(shape);
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.setPen(QColor(0, 128, 0));
    QPolygon dots;
    for (int y = 0; y < height(); y += 4) {
      for (int x = 0; x < width(); x += 4) dots << QPoint(x, y);
    }
    p.drawPoints(dots);
    p.restore();
  }
  // Each object draws itself at the zoom it is shown at.
  for (const auto& o : design_.objects()) {
    o->setScale(zoom_);
    o->paint(p);
  }
  // Selection squares.
  const auto& sel = handle_.selected_;
  // A single selection uses handle_.Color and a multiple one handle_.SecondaryColor.
  const QColor square = toQColor(sel.size() == 1 ? handle_.Color : handle_.SecondaryColor);
  for (TGGraphicControl* o : sel) {
    const QRect r =
        shown(o->boundsRect()).adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin, kFrameMargin);
    std::vector<QPoint> at = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
    if (sel.size() == 1) {
      at.insert(at.end(), {QPoint(r.center().x(), r.top()), QPoint(r.center().x(), r.bottom()),
                           QPoint(r.left(), r.center().y()), QPoint(r.right(), r.center().y())});
    }
    // Each square is 5 x 5, centred on the point; a single object gets the four corners plus the
    // four edge middles.
    for (QPoint c : at) p.fillRect(QRect(c.x() - 2, c.y() - 2, 5, 5), square);
  }
  // Outlines of what a drag, a band or a nudge would do, dotted.
  QRect outline;
  // Only one outline is drawn: a nudge outline wins over a drag outline, which wins over a band.
  if (mouse_ == Mouse::RubberBand) outline = QRect(origin_, current_).normalized();
  if (mouse_ == Mouse::Dragging) {
    outline = shown(dragTarget(zone_, origin_, current_))
                  .adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin + 1, kFrameMargin + 1);
  }
  if (nudging_) {
    outline = shown(nudgeRect_)
                  .adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin + 1, kFrameMargin + 1);
  }
  if (!outline.isNull()) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(outline);
  }
}

void TGBasePanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintSurface(p);
}

// --- TGLabelPanel -------------------------------------------------------------------------------

void TGLabelPanel::setPanelState(TLPanelState s) {
  state_ = s;
  // Every state except psPointing is a placing tool.
  Pointing = s == TLPanelState::psPointing;
  setCursor(Pointing ? Qt::ArrowCursor : Qt::DragMoveCursor);
}

void TGBasePanel::placeImbBarcode(const QRect& r) {
  // The code of the record's ZIP+4 and delivery point, with the mailer ID
  // and service type last chosen; the barcode keeps its own size.
  auto o = std::make_unique<TGIMBarCode>();
  o->loaded();
  o->setZipCodeField(QStringLiteral("ZIP"));
  o->setAddressField(QStringLiteral("STREET"));
  if (settings()) {
    const ImbSettings d = readImbDefaults(*settings());
    o->setMailerId(d.mailerId);
    o->setServiceType(d.serviceType);
    o->setBarcodeIdentifier(d.barcodeIdentifier);
  }
  // The band gives only the position; the size is the barcode's own.
  const QRect at(r.topLeft(), o->boundsRect().size());
  TGGraphicControl* placed = PlaceObject(std::move(o), at);
  // The record's data is read before the dialog, so it shows the object with real values.
  RefreshData();
  editPlaced(*placed, ObjectEdit::ImbSettings);
}

void TGBasePanel::placeBarcode2D(const QRect& r) {
  auto o = std::make_unique<TGBarCode2D>();
  o->loaded();
  TGGraphicControl* placed = PlaceObject(std::move(o), r);
  editPlaced(*placed, ObjectEdit::BarcodeSettings);
  RefreshData();
}

void TGLabelPanel::CreateObject(const QRect& band) {
  QRect r = band.normalized();
  // Example: a band of 20 x 10 becomes 50 x 15; a band 30 wide keeps its width.
  if (r.width() < 25) r.setWidth(50);
  if (r.height() < 15) r.setHeight(15);
  switch (state_) {
    case TLPanelState::psLabel: {
      auto o = std::make_unique<TGPLabel>();
      o->loaded();
      o->setCaption(QStringLiteral("<text>"));
      o->setFont(surfaceFont);
      // The placing dialog runs before fitToText, so the object fits the text the user typed.
      auto* placed = static_cast<TGPLabel*>(PlaceObject(std::move(o), r));
      editPlaced(*placed, ObjectEdit::Text);
      placed->fitToText();
      break;
    }
    case TLPanelState::psCounterLabel: {
      auto o = std::make_unique<TGCounterLabel>();
      o->loaded();
      o->setStartingNumber(1000);
      o->setTextBefore(QString());
      o->setTextAfter(QString());
      o->setFont(surfaceFont);
      auto* placed = static_cast<TGCounterLabel*>(PlaceObject(std::move(o), r));
      placed->fitToText();
      break;
    }
    case TLPanelState::psSymbolLabel: {
      auto o = std::make_unique<TGSymbolLabel>();
      o->loaded();
      auto* placed = static_cast<TGSymbolLabel*>(PlaceObject(std::move(o), r));
      placed->fitSymbol();
      editPlaced(*placed, ObjectEdit::Symbol);
      break;
    }
    case TLPanelState::psDataLabel: {
      auto o = std::make_unique<TGPDLabel>();
      o->loaded();
      o->setDataFieldName(QStringLiteral("<field>"));
      o->setFont(surfaceFont);
      auto* placed = static_cast<TGPDLabel*>(PlaceObject(std::move(o), r));
      // RefreshData follows the field dialog, so the label shows the chosen field's value before
      // it is fitted.
      editPlaced(*placed, ObjectEdit::Field);
      RefreshData();
      placed->fitToText();
      break;
    }
    case TLPanelState::psMultiLineLabel: {
      auto o = std::make_unique<TGMultiLineLabel>();
      o->loaded();
      o->setFont(surfaceFont);
      auto* placed = static_cast<TGMultiLineLabel*>(PlaceObject(std::move(o), r));
      editPlaced(*placed, ObjectEdit::MultiLineText);
      placed->fitToText();
      break;
    }
    case TLPanelState::psMultiLineDataLabel: {
      auto o = std::make_unique<TGDMultiLineLabel>();
      o->loaded();
      o->setDataFieldName(QStringLiteral("Memo"));
      o->setDataFieldDescript(QStringLiteral("MEMO"));
      o->setFont(surfaceFont);
      PlaceObject(std::move(o), r);
      RefreshData();
      break;
    }
    case TLPanelState::psAddressLabel: {
      auto o = std::make_unique<TGDMultiLineAddressLabel>();
      o->loaded();
      o->setFont(surfaceFont);
      auto* placed = static_cast<TGDMultiLineAddressLabel*>(PlaceObject(std::move(o), r));
      RefreshData();
      placed->fitToText();
      break;
    }
    case TLPanelState::psPostNetBarCode: {
      // Designs made with the tool always code 11 digits from ZIP and STREET.
      auto o = std::make_unique<TGPostNetBarCode>();
      o->loaded();
      o->setZipCodeField(QStringLiteral("ZIP"));
      o->setAddressField(QStringLiteral("STREET"));
      PlaceObject(std::move(o), r);
      RefreshData();
      break;
    }
    case TLPanelState::psIMBarCode:
      placeImbBarcode(r);
      break;
    case TLPanelState::psBarCode2D:
      placeBarcode2D(r);
      break;
    case TLPanelState::psRectangle:
    case TLPanelState::psEllipse:
    case TLPanelState::psRoundRectangle: {
      auto o = std::make_unique<TGLabelShapes>();
      o->loaded();
      o->setShape(state_ == TLPanelState::psRectangle ? TShapeType::stRectangle
                  : state_ == TLPanelState::psEllipse ? TShapeType::stEllipse
                                                      : TShapeType::stRoundRect);
      PlaceObject(std::move(o), r);
      break;
    }
    case TLPanelState::psLine: {
      auto o = std::make_unique<TGLineShape>();
      o->loaded();
      o->setLineStyle(TLineStyle::stVertical);
      PlaceObject(std::move(o), r);
      break;
    }
    case TLPanelState::psImage: {
      auto o = std::make_unique<TGImage>();
      o->loaded();
      PlaceObject(std::move(o), r);
      break;
    }
    default:
      // The other kinds of object come with their own tools.
      return;
  }
  // Only kinds this panel placed reach here; the default case returns without raising the event.
  if (DroppedObjectEvent) DroppedObjectEvent(r);
}

}  // namespace layout
