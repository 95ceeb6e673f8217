/*
 * Implements the base layout object's geometry, flags, menu and stream properties. Geometry
 * setters keep sizes at one pixel or more and, outside loading, lead into boundsChanged.
 * boundsChanged compares the rectangle with lastBounds_, so the host hears objectChanged and
 * objectNeedsRepaint only when the rectangle really differs. The context menu is built once and
 * sends its surface commands back to the host. writeProperties divides geometry by the writer's
 * zoom and clamps it to the design limit. readProperty accepts the same names and reads the cursor
 * either as an identifier from kCursors or as a plain integer.
 */
#include "layout/graphic_control.h"

#include <QMenu>
#include <algorithm>
#include <limits>

#include "layout/layout_stream.h"

namespace layout {
namespace {

// Pairs a cursor identifier with its number; a number is written as its name when one matches, and
// a name is read back without regard to case.
struct NamedCursor {
  const char* name;
  int value;
};

// The cursor identifiers designs may hold instead of a number.
constexpr NamedCursor kCursors[] = {
    {"crDefault", 0},     {"crNone", -1},     {"crArrow", -2},      {"crCross", -3},
    {"crIBeam", -4},      {"crSizeNESW", -6}, {"crSizeNS", -7},     {"crSizeNWSE", -8},
    {"crSizeWE", -9},     {"crUpArrow", -10}, {"crHourGlass", -11}, {"crDrag", -12},
    {"crNoDrop", -13},    {"crHSplit", -14},  {"crVSplit", -15},    {"crMultiDrag", -16},
    {"crSQLWait", -17},   {"crNo", -18},      {"crAppStart", -19},  {"crHelp", -20},
    {"crHandPoint", -21}, {"crSizeAll", -22}, {"crSize", -22},
};

}  // namespace

TGGraphicControl::TGGraphicControl() = default;
TGGraphicControl::~TGGraphicControl() = default;

// Example: setBounds(5, 5, 0, -3) stores a 1x1 object. While loading, the fields still change but
// nobody is told.
void TGGraphicControl::setBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  if (!loading_) boundsChanged();
}

// Refreshing lastBounds_ makes a later boundsChanged see no difference for this size alone, so
// automatic sizing does not notify the host.
void TGGraphicControl::setSizeQuietly(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  lastBounds_ = boundsRect();
}

// lastBounds_ is updated even without a host, so a host set later is not told about an older move.
void TGGraphicControl::boundsChanged() {
  if (loading_) return;
  const QRect now = boundsRect();
  if (now == lastBounds_) return;
  lastBounds_ = now;
  if (host_) {
    host_->objectChanged(this);
    host_->objectNeedsRepaint(this);
  }
}

void TGGraphicControl::setLocked(bool on) {
  if (on == locked_) return;
  locked_ = on;
  if (host_) host_->objectFlagsChanged(this);
}

// objectUnselectable runs on every call that passes true, even when the object was already
// unselectable; objectFlagsChanged runs only on a real change.
void TGGraphicControl::setUnselectable(bool on) {
  const bool was = unselectable_;
  unselectable_ = on;
  if (on && host_) host_->objectUnselectable(this);
  if (was != on && host_) host_->objectFlagsChanged(this);
}

// While loading, the host hears of no change, but a repaint is still requested.
void TGGraphicControl::changed() {
  if (host_ && !loading_) host_->objectChanged(this);
  repaint();
}

void TGGraphicControl::repaint() {
  if (host_) host_->objectNeedsRepaint(this);
}

double TGGraphicControl::toInches(double v) const {
  return v / screenPixelsPerInch();
}

// Each number is scaled on its own. Example: (3, 5, 10, 15) at zoom 1.5 becomes (5, 8, 15, 23),
// since qRound takes 4.5, 7.5, 15 and 22.5 away from zero.
QRect scaledRect(const QRect& r, float zoom) {
  if (zoom == 1.0f) return r;
  const double z = zoom;
  return QRect(qRound(r.left() * z), qRound(r.top() * z), qRound(r.width() * z),
               qRound(r.height() * z));
}

QRect TGGraphicControl::displayRect() const {
  return scaledRect(boundsRect(), scale_);
}

bool TGGraphicControl::requestEdit(ObjectEdit edit) {
  return host_ && host_->editObject(*this, edit);
}

// menu_ owns the menu, so later calls return the same one and addMenuItems runs once per object.
// The commands look at host_ when they fire, so a host set after the menu was built is still
// reached.
QMenu* TGGraphicControl::objectMenu() {
  if (menu_) return menu_.get();
  menu_ = std::make_unique<QMenu>();
  QMenu* m = menu_.get();
  auto command = [this, m](const char* caption, ObjectCommand c) {
    m->addAction(QString::fromLatin1(caption), [this, c] {
      if (host_) host_->runObjectCommand(this, c);
    });
  };
  command("Bring To Front", ObjectCommand::BringToFront);
  command("Send To Back", ObjectCommand::SendToBack);
  command("Cut", ObjectCommand::Cut);
  command("Copy", ObjectCommand::Copy);
  command("Delete", ObjectCommand::Delete);
  command("Clone", ObjectCommand::Clone);
  m->addSeparator();
  // After toggling, the check mark is set from locked_; menuOpening does the same in case
  // setLocked was called from elsewhere.
  lockedItem_ = m->addAction(QStringLiteral("Locked"), [this] {
    setLocked(!locked_);
    lockedItem_->setChecked(locked_);
  });
  lockedItem_->setCheckable(true);
  // Only "Mark All Selectable" undoes this.
  unselectableItem_ =
      m->addAction(QStringLiteral("Unselectable"), [this] { setUnselectable(true); });
  m->addSeparator();
  command("Center Vertically", ObjectCommand::CenterVertically);
  command("Center Horizontally", ObjectCommand::CenterHorizontally);
  addMenuItems(m);
  QObject::connect(m, &QMenu::aboutToShow, [this] { menuOpening(); });
  return m;
}

void TGGraphicControl::menuOpening() {
  if (lockedItem_) lockedItem_->setChecked(locked_);
}

// Example: left 301 at writer zoom 2 is written as 151, from qRound(150.5). Tag, Cursor and Hint
// are left out when they are zero or empty, so a reader keeps their defaults.
void TGGraphicControl::writeProperties(LayoutWriter& w) const {
  const double z = w.zoom();
  // An object grown past what a design holds (a very long caption fitted to
  // its text) is stored at the limit, so that the design reads again.
  auto geometry = [z](int v) {
    return std::clamp(z == 1.0 ? v : qRound(v / z), -kMaxDesignPixels, kMaxDesignPixels);
  };
  if (tag_ != 0) {
    w.writeProperty("Tag");
    w.writeInteger(tag_);
  }
  w.writeProperty("Left");
  w.writeInteger(geometry(left_));
  w.writeProperty("Top");
  w.writeInteger(geometry(top_));
  w.writeProperty("Width");
  w.writeInteger(geometry(width_));
  w.writeProperty("Height");
  w.writeInteger(geometry(height_));
  if (cursor_ != 0) {
    w.writeProperty("Cursor");
    // Two names share -22; find_if returns the first, so -22 is always written as crSizeAll. A
    // number with no name, such as -5, is written as an integer.
    const auto named = std::find_if(std::begin(kCursors), std::end(kCursors),
                                    [this](const NamedCursor& c) { return c.value == cursor_; });
    if (named != std::end(kCursors)) {
      w.writeIdent(QString::fromLatin1(named->name));
    } else {
      w.writeInteger(cursor_);
    }
  }
  if (!hint_.isEmpty()) {
    w.writeProperty("Hint");
    w.writeString(hint_);
  }
}

// Fields are set directly, without boundsChanged. Width and Height take any value up to the limit
// and are then raised to 1, so a stored 0 or a negative size reads as 1.
bool TGGraphicControl::readProperty(const QByteArray& path, LayoutReader& r) {
  if (path == "Tag") {
    tag_ = r.readInteger();
  } else if (path == "Left") {
    left_ = r.readInteger(-kMaxDesignPixels, kMaxDesignPixels);
  } else if (path == "Top") {
    top_ = r.readInteger(-kMaxDesignPixels, kMaxDesignPixels);
  } else if (path == "Width") {
    // Nothing is narrower than a pixel, as after any change of bounds.
    width_ = std::max(1, r.readInteger(std::numeric_limits<int32_t>::min(), kMaxDesignPixels));
  } else if (path == "Height") {
    height_ = std::max(1, r.readInteger(std::numeric_limits<int32_t>::min(), kMaxDesignPixels));
  } else if (path == "Cursor") {
    // An unknown identifier fails the reader with the invalid-value message and leaves cursor_
    // unchanged. Any other tag, or a reader that has already failed, goes to readInteger.
    if (r.ok() && r.peekTag() == ValueTag::Ident) {
      const QString name = r.readIdent();
      const auto named =
          std::find_if(std::begin(kCursors), std::end(kCursors), [&name](const NamedCursor& c) {
            return name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0;
          });
      if (named == std::end(kCursors)) {
        r.fail(QString::fromLatin1(kInvalidPropertyValue));
      } else {
        cursor_ = named->value;
      }
    } else {
      cursor_ = r.readInteger();
    }
  } else if (path == "Hint") {
    hint_ = r.readString();
  } else {
    return false;
  }
  return true;
}

}  // namespace layout
