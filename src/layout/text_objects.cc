/*
 * Implements the layout's text objects: a base label that lays out, paints, prints and stores a
 * one-line caption with optional shadow and highlight copies, and subclasses whose captions come
 * from a data field, a counter, a symbol font, the clock or the page number. Setters change a
 * field and, through propertyChanged, mark the cached layout dirty and report a change. textLayout
 * recomputes the cached layout lazily and resizes the label to its box. Subclasses rebuild their
 * caption in prepareCaption, which paint and printObject call first, and use setCaptionQuietly so
 * that the change is not reported as an edit. Properties are written only where they differ from
 * the defaults, and read back by name through readProperty chains.
 */
#include "layout/text_objects.h"

#include <QActionGroup>
#include <QDateTime>
#include <QFile>
#include <QFontDatabase>
#include <QLocale>
#include <QMenu>
#include <algorithm>
#include <cmath>

#include "data/clock.h"
#include "data/record_cursor.h"
#include "data/text_helpers.h"
#include "layout/layout_stream.h"
#include "layout/symbol_fonts.h"
#include "platform/print_canvas.h"
#include "platform/ui.h"

namespace layout {

// Stored names in enumeration value order; a value is used as an index into this table, so the
// order must not change.
const char* const kAlignmentNames[3] = {"taLeftJustify", "taRightJustify", "taCenter"};

namespace {

// Enumeration names as designs store them, in value order.
const char* const kHighlightNames[] = {"hdNone",    "hdright",  "hdLeft",
                                       "hdUpRight", "hdUpLeft", "hdUp"};
const char* const kShadowNames[] = {"sdNone",      "sdRight",    "sdLeft",
                                    "sdDownRight", "sdDownLeft", "sdDown"};
const char* const kPitchNames[] = {"fpDefault", "fpVariable", "fpFixed"};
const char* const kDateNames[] = {"dtfDateNone", "dtfDateShort", "dtfDateLong"};
const char* const kTimeNames[] = {"dtfTimeNone", "dtfTimeShort", "dtfTimeLong"};

// The absolute value is taken as a long long, so the smallest int keeps all its digits. Zeros pad
// only the digits, and the sign goes in front of them: -7 with 4 digits gives "-0007". With 0
// digits, or when the number is already that long, the number is printed as it is.
QString withZeros(int value, int digits) {
  QString s = QString::number(std::abs(static_cast<long long>(value)));
  if (digits > 0 && s.size() < digits) s = QString(digits - s.size(), QLatin1Char('0')) + s;
  return value < 0 ? "-" + s : s;
}

}  // namespace

// Color, height and style are always written. The name is written only when it is non-empty, and
// the pitch only when it differs from the default.
void writeFont(LayoutWriter& w, const LayoutFont& f) {
  w.writeProperty("Font.Color");
  w.writeColor(f.color);
  w.writeProperty("Font.Height");
  // A character taller than any design (a size read at another screen
  // resolution) is stored at the limit, so that the design reads again.
  w.writeInteger(std::clamp(f.height(), -kMaxDesignPixels, kMaxDesignPixels));
  if (!f.name.isEmpty()) {
    w.writeProperty("Font.Name");
    w.writeString(f.name);
  }
  if (f.pitch != FontPitch::fpDefault) writeEnum(w, "Font.Pitch", f.pitch, kPitchNames);
  QStringList style;
  if (f.bold) style << "fsBold";
  if (f.italic) style << "fsItalic";
  if (f.underline) style << "fsUnderline";
  if (f.strikeOut) style << "fsStrikeOut";
  w.writeProperty("Font.Style");
  w.writeSet(style);
}

// Returns false for a path it does not know, so the caller can try its own properties; every known
// path returns true, even one whose value failed to read.
bool readFont(const QByteArray& path, LayoutReader& r, LayoutFont* f) {
  if (path == "Font.Color") {
    f->color = r.readColor();
  } else if (path == "Font.Height") {
    f->setHeight(r.readInteger(-kMaxDesignPixels, kMaxDesignPixels));
  } else if (path == "Font.Name") {
    // A font always has a name, and an empty one is never written.
    const QString name = r.readString(kMaxNameLength);
    if (!name.isEmpty()) f->name = name;
  } else if (path == "Font.Pitch") {
    f->pitch = readEnum(r, kPitchNames, FontPitch::fpDefault);
  } else if (path == "Font.Style") {
    // Styles are collected on a copy and committed only if the whole set read well, so an unknown
    // member reports a failure and leaves the font's style as it was.
    const QStringList members = r.readSet();
    LayoutFont styled = *f;
    styled.bold = styled.italic = styled.underline = styled.strikeOut = false;
    for (const QString& m : members) {
      if (m == QLatin1String("fsBold")) {
        styled.bold = true;
      } else if (m == QLatin1String("fsItalic")) {
        styled.italic = true;
      } else if (m == QLatin1String("fsUnderline")) {
        styled.underline = true;
      } else if (m == QLatin1String("fsStrikeOut")) {
        styled.strikeOut = true;
      } else {
        r.fail(QString::fromLatin1(kInvalidPropertyValue));
      }
    }
    if (r.ok()) *f = styled;
  } else if (path == "Font.Charset") {
    // Older designs name the character set; text is Windows-1252 here.
    if (r.ok() && r.peekTag() == ValueTag::Ident) {
      r.readIdent();
    } else {
      r.readInteger();
    }
  } else {
    return false;
  }
  return true;
}

// The chooser starts at the font's point size and colour. The result is rebuilt from the QFont, so
// the pitch, which that rebuild does not carry, is restored from before. With no UI, or on cancel,
// f is left untouched and false is returned.
bool chooseLayoutFont(platform::Ui* ui, LayoutFont* f) {
  if (!ui) return false;
  QFont qf = f->toQFont();
  qf.setPointSize(f->size);
  QColor color = toQColor(f->color);
  if (!ui->chooseFont(&qf, &color)) return false;
  const FontPitch pitch = f->pitch;
  *f = LayoutFont::fromQFont(qf, fromQColor(color));
  f->pitch = pitch;
  return true;
}

namespace {
// The menu's order, Left, Center, Right, which differs from the stored order in kAlignmentNames;
// both menu functions index this table, so items[i] always means kMenuAlignments[i].
const TAlignment kMenuAlignments[3] = {TAlignment::taLeftJustify, TAlignment::taCenter,
                                       TAlignment::taRightJustify};
}  // namespace

void addAlignmentMenu(QMenu* m, QAction* (&items)[3], std::function<void(TAlignment)> set) {
  QMenu* align = m->addMenu(QStringLiteral("Alignment"));
  const char* captions[3] = {"Left", "Center", "Right"};
  for (int i = 0; i < 3; ++i) {
    const TAlignment a = kMenuAlignments[i];
    items[i] = align->addAction(QString::fromLatin1(captions[i]), [set, a] { set(a); });
    items[i]->setCheckable(true);
  }
}

// Slots that are still null, because the menu has not been built yet, are skipped.
void checkAlignmentItems(QAction* const (&items)[3], TAlignment current) {
  for (int i = 0; i < 3; ++i) {
    if (items[i]) items[i]->setChecked(current == kMenuAlignments[i]);
  }
}

// Empty values are left out of the design, and reading then leaves the fields at what they already
// held.
void writeDataField(LayoutWriter& w, const QString& name, const QString& descript) {
  if (!name.isEmpty()) {
    w.writeProperty("DataFieldName");
    w.writeString(name);
  }
  if (!descript.isEmpty()) {
    w.writeProperty("DataFieldDescript");
    w.writeString(descript);
  }
}

bool readDataField(const QByteArray& path, LayoutReader& r, QString* name, QString* descript) {
  if (path == "DataFieldName") {
    *name = r.readString(kMaxNameLength);
  } else if (path == "DataFieldDescript") {
    *descript = r.readString(kMaxNameLength);
  } else {
    return false;
  }
  return true;
}

// Returns null for a null cursor or an empty label. When several fields share a label, the last
// one wins.
const data::PersistentField* fieldByLabel(const data::RecordCursor* cursor, const QString& label) {
  const data::PersistentField* found = nullptr;
  if (!cursor || label.isEmpty()) return nullptr;
  for (const data::PersistentField& f : cursor->fields()) {
    if (f.label == label) found = &f;
  }
  return found;
}

// Screen y grows downward, so "down" is positive: sdDownLeft at depth 3 gives (-3, 3).
QPoint shadowOffset(TShadowDirection d, int depth) {
  switch (d) {
    case TShadowDirection::sdNone:
      return {0, 0};
    case TShadowDirection::sdRight:
      return {depth, 0};
    case TShadowDirection::sdLeft:
      return {-depth, 0};
    case TShadowDirection::sdDownRight:
      return {depth, depth};
    case TShadowDirection::sdDownLeft:
      return {-depth, depth};
    case TShadowDirection::sdDown:
      return {0, depth};
  }
  return {0, 0};
}

// "Up" is negative y: hdUpLeft at depth 2 gives (-2, -2).
QPoint highlightOffset(THighlightDirection d, int depth) {
  switch (d) {
    case THighlightDirection::hdNone:
      return {0, 0};
    case THighlightDirection::hdright:
      return {depth, 0};
    case THighlightDirection::hdLeft:
      return {-depth, 0};
    case THighlightDirection::hdUpRight:
      return {depth, -depth};
    case THighlightDirection::hdUpLeft:
      return {-depth, -depth};
    case THighlightDirection::hdUp:
      return {0, -depth};
  }
  return {0, 0};
}

// Only the six text classes are known. Any other name returns false and registers nothing, so the
// caller can offer the name elsewhere.
bool registerTextObjectClass(const QString& className) {
  static const std::pair<const char*, ObjectFactory> kinds[] = {
      {"TGPLabel", [] { return std::make_unique<TGPLabel>(); }},
      {"TGPDLabel", [] { return std::make_unique<TGPDLabel>(); }},
      {"TGCounterLabel", [] { return std::make_unique<TGCounterLabel>(); }},
      {"TGSymbolLabel", [] { return std::make_unique<TGSymbolLabel>(); }},
      {"TGDateTimeLabel", [] { return std::make_unique<TGDateTimeLabel>(); }},
      {"TGPageNumberLabel", [] { return std::make_unique<TGPageNumberLabel>(); }},
  };
  for (const auto& [name, factory] : kinds) {
    if (className == QLatin1String(name)) {
      registerLayoutClass(className, factory);
      return true;
    }
  }
  return false;
}

void registerTextObjectClasses() {
  for (const char* name : {"TGPLabel", "TGPDLabel", "TGCounterLabel", "TGSymbolLabel",
                           "TGDateTimeLabel", "TGPageNumberLabel"}) {
    registerTextObjectClass(QString::fromLatin1(name));
  }
}

// --- TGBaseLabel -------------------------------------------------------------

TGBaseLabel::TGBaseLabel() {
  // The default 142 by 33 bounds are set with the label marked as loading, as while a design is
  // being read.
  setLoading(true);
  setBounds(0, 0, 142, 33);
  setLoading(false);
}

// The single path by which user-visible edits are reported; the quiet setters below set only the
// dirty flag.
void TGBaseLabel::propertyChanged() {
  layoutDirty_ = true;
  changed();
}

void TGBaseLabel::setAlignment(TAlignment a) {
  if (a == alignment_) return;
  alignment_ = a;
  propertyChanged();
}

void TGBaseLabel::setDepthHighlight(int d) {
  if (d == depthHighlight_) return;
  depthHighlight_ = d;
  propertyChanged();
}

void TGBaseLabel::setDepthShadow(int d) {
  if (d == depthShadow_) return;
  depthShadow_ = d;
  propertyChanged();
}

void TGBaseLabel::setDirectionHighlight(THighlightDirection d) {
  if (d == directionHighlight_) return;
  directionHighlight_ = d;
  propertyChanged();
}

void TGBaseLabel::setDirectionShadow(TShadowDirection d) {
  if (d == directionShadow_) return;
  directionShadow_ = d;
  propertyChanged();
}

void TGBaseLabel::setColorHighlight(TColor c) {
  if (c == colorHighlight_) return;
  colorHighlight_ = c;
  propertyChanged();
}

void TGBaseLabel::setColorShadow(TColor c) {
  if (c == colorShadow_) return;
  colorShadow_ = c;
  propertyChanged();
}

// Angles other than the four right angles are ignored. Outside loading, turning to a non-zero
// angle forces left alignment and swaps width and height when the box lies the wrong way: a 142 by
// 33 label turned to 90 becomes 33 by 142.
void TGBaseLabel::setAngle(int degrees) {
  if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270) return;
  if (isLoading()) {
    // A stored design is already turned as it was saved.
    angle_ = degrees;
    layoutDirty_ = true;
    return;
  }
  if (degrees != 0) alignment_ = TAlignment::taLeftJustify;
  angle_ = degrees;
  const bool upright = degrees == 0 || degrees == 180;
  if ((upright && height() > width()) || (!upright && width() > height())) {
    setBounds(left(), top(), height(), width());
  }
  propertyChanged();
}

void TGBaseLabel::setCaption(const QString& text) {
  if (text == caption_) return;
  caption_ = text;
  propertyChanged();
}

// For captions rebuilt from data, counters, the clock or the page: the layout is redone, but no
// change is reported, so showing a value does not count as editing the design.
void TGBaseLabel::setCaptionQuietly(const QString& text) {
  if (text == caption_) return;
  caption_ = text;
  layoutDirty_ = true;
}

void TGBaseLabel::setFont(const LayoutFont& f) {
  if (f == font_) return;
  font_ = f;
  propertyChanged();
}

void TGBaseLabel::setTransparent(bool on) {
  if (on == transparent_) return;
  transparent_ = on;
  propertyChanged();
}

void TGBaseLabel::setBackColor(TColor c) {
  if (c == backColor_) return;
  backColor_ = c;
  propertyChanged();
}

void TGBaseLabel::boundsChanged() {
  layoutDirty_ = true;
  TGGraphicControl::boundsChanged();
}

void TGBaseLabel::applyFont(const LayoutFont& f) {
  setFont(f);
}

// A symbol font's family is swapped for the family that draws its pictures; other fonts are left
// as they are.
QFont TGBaseLabel::fontAt(double scale) const {
  QFont f = font_.toQFont(scale);
  if (isSymbolFont(font_.name)) f.setFamilies({drawingFamily(font_.name)});
  return f;
}

QString TGBaseLabel::shownCaption() const {
  return drawingText(font_.name, caption_);
}

// The layout is computed at design scale only when something marked it dirty. The label then takes
// the computed box as its size, without reporting a change.
const TGBaseLabel::Layout& TGBaseLabel::textLayout() {
  if (layoutDirty_) {
    layoutDirty_ = false;
    layout_ = computeLayout(designFont(), width(), height());
    if (layout_.box != QSize(width(), height())) {
      setSizeQuietly(layout_.box.width(), layout_.box.height());
    }
  }
  return layout_;
}

// At scale 1 the design layout is reused. Otherwise the layout is computed again from the screen
// font and the display rectangle, and that result is not cached.
TGBaseLabel::Layout TGBaseLabel::displayLayout() {
  const Layout& design = textLayout();
  if (scale() == 1.0f) return design;
  const QRect shown = displayRect();
  return computeLayout(screenFont(), shown.width(), shown.height());
}

// w and ht come in as the current size and go out adjusted in layout.box. T is the caption's
// advance plus one space. F is the line height plus the room the shadow needs below and the
// highlight above. For angle 0 with the shadow down-right at depth 2, the highlight up-left at
// depth 1 and H 20: the left and top margins bx and by are both 1, F is 23, and the height is held
// between 23 and int(1.2 * 23) = 27.
TGBaseLabel::Layout TGBaseLabel::computeLayout(const QFont& qfont, int w, int ht) const {
  Layout layout;
  const QFontMetrics fm(qfont);
  // Height, internal leading (the cell above the character height) and
  // external leading, as the line height of the text's font.
  const int pixelSize = qfont.pixelSize();
  const int H = fm.height() + (fm.height() - pixelSize) + fm.leading();
  const int T = fm.horizontalAdvance(shownCaption() + QLatin1Char(' '));
  const QPoint s = shadowOffset(directionShadow_, depthShadow_);
  const QPoint h = highlightOffset(directionHighlight_, depthHighlight_);
  const int sx = s.x(), sy = s.y(), hx = h.x(), hy = h.y();
  int bx = 0, by = 0;
  if (sx < 0) bx = -sx;
  if (hx < 0) bx = std::max(bx, -hx);
  if (sy < 0) by = -sy;
  if (hy < 0) by = std::max(by, -hy);
  const int F = H + sy - hy;

  // A single line is never much taller than its text (or, turned, wider).
  if (angle_ == 0 || angle_ == 180) {
    // At 180 degrees the box is at most twice the text's width. At any upright angle, a width of 5
    // or less means no usable width yet, and the text's own width is taken.
    if (angle_ == 180 && 2 * T < w) w = 2 * T;
    if (w <= 5) w = T;
    if (1.2 * F < ht) ht = static_cast<int>(1.2 * F);
    if (ht < F) ht = F;
  } else {
    // Turned, the same limits apply with width and height exchanged.
    if (1.2 * T < ht) ht = static_cast<int>(1.2 * T);
    if (ht < 5) ht = T;
    if (1.2 * F < w) w = static_cast<int>(1.2 * F);
    if (w < F) w = F;
  }
  w = std::max(1, w);
  ht = std::max(1, ht);
  layout.box = QSize(w, ht);

  // TextRect holds left, top, right, bottom. Upright, the main copy spans the width and one line
  // below the margins; turned, it spans one line across and the length down. At 90 and 180 degrees
  // it is then moved to the far side, where the turned text starts.
  TextRect main;
  if (angle_ == 0 || angle_ == 180) {
    main = {bx, by, w, by + H};
  } else {
    main = {by, bx, by + H, ht - by};
  }
  const int mw = main.right - main.left + 1;
  const int mh = main.bottom - main.top + 1;
  if (angle_ == 90) main = main.moved(0, ht - mh + hx);
  if (angle_ == 180) main = main.moved(w - mw - sy, 0);

  // Maps an offset in the text's own frame to the box's frame, so the shadow falls on the same
  // side of the letters at any angle: at 90 degrees (2, 2) becomes (2, -2).
  auto turned = [this](int dx, int dy) -> QPoint {
    switch (angle_) {
      case 90:
        return {dy, -dx};
      case 180:
        return {-dx, -dy};
      case 270:
        return {-dy, dx};
      default:
        return {dx, dy};
    }
  };
  const QPoint so = turned(sx, sy);
  const QPoint ho = turned(hx, hy);
  layout.lineHeight = H;
  layout.textWidth = T;
  layout.main = main;
  layout.shadow = main.moved(so.x(), so.y());
  layout.highlight = main.moved(ho.x(), ho.y());

  // The corner the text starts from at each angle; the painter rotates around it by minus the
  // angle.
  auto origin = [this](const TextRect& r) -> QPoint {
    switch (angle_) {
      case 90:
        return {r.left, r.bottom};
      case 180:
        return {r.right, r.bottom};
      case 270:
        return {r.right, r.top};
      default:
        return {r.left, r.top};
    }
  };
  layout.mainOrigin = origin(layout.main);
  layout.shadowOrigin = origin(layout.shadow);
  layout.highlightOrigin = origin(layout.highlight);
  // Alignment applies only to unturned text. The x start is moved, and the shadow and highlight
  // keep their offsets from it.
  if (angle_ == 0) {
    int x = layout.main.left;
    if (alignment_ == TAlignment::taRightJustify) x = layout.main.right - T;
    if (alignment_ == TAlignment::taCenter) x = (layout.main.right - layout.main.left) / 2 - T / 2;
    layout.mainOrigin.setX(x);
    layout.shadowOrigin.setX(x + sx);
    layout.highlightOrigin.setX(x + hx);
  }
  return layout;
}

// Only unturned labels are fitted. The label grows, never shrinks, until the caption plus five
// spaces and one line fit right of and below the furthest-in copy.
void TGBaseLabel::fitToText() {
  if (angle_ != 0) return;
  const Layout& l = textLayout();
  const QFontMetrics fm(designFont());
  const int needW = std::max({l.main.left, l.shadow.left, l.highlight.left}) +
                    fm.horizontalAdvance(shownCaption() + QStringLiteral("     "));
  const int needH = std::max({l.main.top, l.shadow.top, l.highlight.top}) + fm.height();
  if (needW > width() || needH > height()) {
    setBounds(left(), top(), std::max(width(), needW), std::max(height(), needH));
  }
}

// The caption is rebuilt for the screen first. The copies are drawn shadow, then highlight, then
// main text, so the main text ends up on top. Each copy is clipped to its own rectangle and drawn
// with its baseline one ascent below its origin.
void TGBaseLabel::paint(QPainter& p) {
  prepareCaption(false);
  const Layout l = displayLayout();
  const QRect at = displayRect();
  p.save();
  p.translate(at.left(), at.top());
  if (!transparent_) p.fillRect(QRect(QPoint(0, 0), l.box), toQColor(backColor_));
  const QFont f = screenFont();
  p.setFont(f);
  const QFontMetrics fm(f);
  const QString shown = shownCaption();
  auto copy = [&](const TextRect& r, QPoint origin, TColor color) {
    p.save();
    p.setClipRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    p.translate(origin);
    p.rotate(-angle_);
    p.setPen(toQColor(color));
    p.drawText(QPointF(0, fm.ascent()), shown);
    p.restore();
  };
  copy(l.shadow, l.shadowOrigin, colorShadow_);
  copy(l.highlight, l.highlightOrigin, colorHighlight_);
  copy(l.main, l.mainOrigin, font_.color);
  p.restore();
}

// The layout is forced to be computed afresh at design scale, whatever the dirty flag says, for
// the caption just prepared for printing. Positions go from the label's design units into inches
// on the page, offset by left and top.
void TGBaseLabel::printObject(platform::PrintCanvas& canvas, double left, double top) {
  prepareCaption(true);
  layoutDirty_ = true;
  const Layout& l = textLayout();
  auto x = [&](double v) { return left + toInches(this->left() + v); };
  auto y = [&](double v) { return top + toInches(this->top() + v); };
  if (!transparent_) {
    canvas.setLinePen(toQColor(backColor_), platform::PenStyle::Clear, platform::PenMode::Copy, 0);
    canvas.setFillBrush(toQColor(backColor_), platform::BrushStyle::Solid);
    canvas.drawRectangle(x(0), y(0), x(width() - 1), y(height() - 1));
  }
  canvas.setTextFont(drawingFamily(font_.name), font_.size);
  canvas.setTextBold(font_.bold);
  canvas.setTextItalic(font_.italic);
  canvas.setTextAngle(angle_);
  canvas.setFillBrush(Qt::white, platform::BrushStyle::Clear);
  const QString shown = shownCaption();
  auto text = [&](const TextRect& r, QPoint origin, TColor color) {
    canvas.setTextColor(toQColor(color));
    // The clip starts 0.03 inch above and left of the copy's rectangle, so the first column and
    // row of the glyphs are kept.
    const QRect device =
        canvas.toDeviceRect(x(r.left) - 0.03, y(r.top) - 0.03, x(r.right), y(r.bottom));
    canvas.drawTextInRect(device, x(origin.x()), y(origin.y()), shown);
  };
  // Unlike paint, printing leaves out a shadow or highlight that has depth 0 or no direction.
  if (depthShadow_ > 0 && directionShadow_ != TShadowDirection::sdNone)
    text(l.shadow, l.shadowOrigin, colorShadow_);
  if (depthHighlight_ > 0 && directionHighlight_ != THighlightDirection::hdNone)
    text(l.highlight, l.highlightOrigin, colorHighlight_);
  // The text angle is set back to 0 afterwards, so later objects on the canvas print upright.
  text(l.main, l.mainOrigin, font_.color);
  canvas.setTextAngle(0);
}

void TGBaseLabel::chooseFont() {
  LayoutFont chosen = font_;
  if (host() && chooseLayoutFont(host()->ui(), &chosen)) setFont(chosen);
}

// Picking a colour also turns transparency off and checks the background item; cancelling changes
// nothing.
void TGBaseLabel::chooseBackgroundColor() {
  if (!host() || !host()->ui()) return;
  QColor c = toQColor(backColor_);
  if (!host()->ui()->chooseColor(&c)) return;
  backColor_ = fromQColor(c);
  transparent_ = false;
  if (backgroundItem_) backgroundItem_->setChecked(true);
  propertyChanged();
}

void TGBaseLabel::toggleTransparent() {
  setTransparent(!transparent_);
}

// The item pointers are kept so that menuOpening can set their checks each time the menu opens.
void TGBaseLabel::addMenuItems(QMenu* m) {
  m->addSeparator();
  m->addAction(QStringLiteral("Font"), [this] { chooseFont(); });
  m->addAction(QStringLiteral("3D Effects"), [this] { requestEdit(ObjectEdit::Effects3D); });
  addAlignmentMenu(m, alignItems_, [this](TAlignment a) { setAlignment(a); });
  m->addSeparator();
  // backgroundItem_ and transparentItem_ are set here; until this runs they are null, and each
  // user of them checks for that.
  backgroundItem_ =
      m->addAction(QStringLiteral("Background Color"), [this] { chooseBackgroundColor(); });
  backgroundItem_->setCheckable(true);
  transparentItem_ = m->addAction(QStringLiteral("Transparent"), [this] { toggleTransparent(); });
  transparentItem_->setCheckable(true);
}

void TGBaseLabel::addRotationMenu(QMenu* m) {
  m->addSeparator();
  QMenu* rotation = m->addMenu(QStringLiteral("Rotation"));
  const int angles[4] = {0, 90, 180, 270};
  const char* captions[4] = {"No Rotation", "90 Degrees", "180 Degrees", "270 Degrees"};
  for (int i = 0; i < 4; ++i) {
    const int a = angles[i];
    rotation->addAction(QString::fromLatin1(captions[i]), [this, a] { setAngle(a); });
  }
}

void TGBaseLabel::menuOpening() {
  TGGraphicControl::menuOpening();
  checkAlignmentItems(alignItems_, alignment_);
  if (transparentItem_) transparentItem_->setChecked(transparent_);
  if (backgroundItem_) backgroundItem_->setChecked(!transparent_);
}

// Properties at their defaults are left out: left alignment, zero depths, highlight up-left,
// shadow down-right, aqua and gray, angle 0. Font, transparency and back colour are always
// written.
void TGBaseLabel::writeProperties(LayoutWriter& w) const {
  TGGraphicControl::writeProperties(w);
  if (alignment_ != TAlignment::taLeftJustify)
    writeEnum(w, "Alignment", alignment_, kAlignmentNames);
  if (depthHighlight_ != 0) {
    w.writeProperty("DepthHighlight");
    w.writeInteger(depthHighlight_);
  }
  if (depthShadow_ != 0) {
    w.writeProperty("DepthShadow");
    w.writeInteger(depthShadow_);
  }
  if (directionHighlight_ != THighlightDirection::hdUpLeft)
    writeEnum(w, "DirectionHighlight", directionHighlight_, kHighlightNames);
  if (directionShadow_ != TShadowDirection::sdDownRight)
    writeEnum(w, "DirectionShadow", directionShadow_, kShadowNames);
  if (colorHighlight_ != clAqua) {
    w.writeProperty("colorHighlight");
    w.writeColor(colorHighlight_);
  }
  if (colorShadow_ != clGray) {
    w.writeProperty("colorShadow");
    w.writeColor(colorShadow_);
  }
  if (angle_ != 0) {
    w.writeProperty("Angle");
    w.writeInteger(angle_);
  }
  if (!caption_.isEmpty() || writesEmptyCaption()) {
    w.writeProperty("Caption");
    w.writeString(caption_);
  }
  writeFont(w, font_);
  w.writeProperty("Transparent");
  w.writeBoolean(transparent_);
  w.writeProperty("BackColor");
  w.writeColor(backColor_);
}

// Fields are set directly rather than through the setters, so reading reports no change; every
// handled path except the font marks the layout dirty.
bool TGBaseLabel::readProperty(const QByteArray& path, LayoutReader& r) {
  if (path == "Alignment") {
    alignment_ = readEnum(r, kAlignmentNames, alignment_);
  } else if (path == "DepthHighlight") {
    depthHighlight_ = r.readInteger(-kMaxDesignPixels, kMaxDesignPixels);
  } else if (path == "DepthShadow") {
    depthShadow_ = r.readInteger(-kMaxDesignPixels, kMaxDesignPixels);
  } else if (path == "DirectionHighlight") {
    directionHighlight_ = readEnum(r, kHighlightNames, directionHighlight_);
  } else if (path == "DirectionShadow") {
    directionShadow_ = readEnum(r, kShadowNames, directionShadow_);
  } else if (path == "colorHighlight") {
    colorHighlight_ = r.readColor();
  } else if (path == "colorShadow") {
    colorShadow_ = r.readColor();
  } else if (path == "Angle") {
    const int a = r.readInteger();
    // setAngle ignores any value that is not a right angle, so such a stored angle leaves the
    // angle as it was.
    if (r.ok()) setAngle(a);
  } else if (path == "Caption") {
    // Where an empty caption is never written, reading one is reading none.
    const QString text = r.readString(kMaxCaptionLength);
    if (!text.isEmpty() || writesEmptyCaption()) caption_ = text;
  } else if (path.startsWith("Font.")) {
    return readFont(path, r, &font_);
  } else if (path == "Transparent") {
    transparent_ = r.readBoolean();
  } else if (path == "BackColor") {
    backColor_ = r.readColor();
  } else {
    return TGGraphicControl::readProperty(path, r);
  }
  layoutDirty_ = true;
  return true;
}

// --- TGPLabel --------------------------------------------------------------------

void TGPLabel::addMenuItems(QMenu* m) {
  TGBaseLabel::addMenuItems(m);
  m->addSeparator();
  m->addAction(QStringLiteral("Text"), [this] { editText(); });
  addRotationMenu(m);
}

// After the base class applies the new font, the label grows to fit the text in it.
void TGPLabel::chooseFont() {
  TGBaseLabel::chooseFont();
  fitToText();
}

// --- TGPDLabel -------------------------------------------------------------------

void TGPDLabel::addMenuItems(QMenu* m) {
  TGBaseLabel::addMenuItems(m);
  m->addSeparator();
  m->addAction(QStringLiteral("Field"), [this] { chooseField(); });
}

// Only visible text fields are offered; with no host or no data set the list is empty.
QStringList TGPDLabel::selectableFields() const {
  QStringList labels;
  const data::RecordCursor* cursor = host() ? host()->dataSet() : nullptr;
  if (!cursor) return labels;
  for (const data::PersistentField& f : cursor->fields()) {
    if (f.kind == data::FieldKind::kText && f.visible) labels << f.label;
  }
  return labels;
}

// Matches by display label, stores both the field's name and its label, and reports the change;
// false if no field has that label.
bool TGPDLabel::selectField(const QString& displayLabel) {
  const data::RecordCursor* cursor = host() ? host()->dataSet() : nullptr;
  if (!cursor) return false;
  for (const data::PersistentField& f : cursor->fields()) {
    if (f.label == displayLabel) {
      dataFieldName_ = f.name;
      dataFieldDescript_ = f.label;
      changed();
      return true;
    }
  }
  return false;
}

// Shown on screen: the record's value, or "<blank field>" when it is only spaces, if data values
// are displayed; otherwise "[label]"; "<undefined field>" if no field has the stored label. When
// printing, the value is used, blank or not; an unknown field leaves the caption as it was.
// Trailing spaces are always trimmed.
void TGPDLabel::refreshData() {
  ObjectHost* h = host();
  const bool printing = h && h->isPrinting();
  data::RecordCursor* cursor = h ? h->dataSet() : nullptr;
  const data::PersistentField* found = fieldByLabel(cursor, dataFieldDescript_);
  QString text = caption();
  if (found) {
    if ((h && h->displayDataValues()) || printing) {
      text = cursor->hasRecord() ? cursor->text(found->name) : QString();
      if (data::trimBoth(text).isEmpty() && !printing) text = QStringLiteral("<blank field>");
    } else {
      text = "[" + dataFieldDescript_ + "]";
    }
  } else if (!printing) {
    text = QStringLiteral("<undefined field>");
  }
  setCaptionQuietly(data::trimRight(text));
  invalidateLayout();
  if (!printing) repaint();
}

// Empties the caption, so the current record's value is not stored with the design.
void TGPDLabel::clearDataForSave() {
  setCaptionQuietly(QString());
}

void TGPDLabel::writeProperties(LayoutWriter& w) const {
  TGBaseLabel::writeProperties(w);
  writeDataField(w, dataFieldName_, dataFieldDescript_);
  w.writeProperty("LengthOfText");
  w.writeInteger(lengthOfText_);
}

bool TGPDLabel::readProperty(const QByteArray& path, LayoutReader& r) {
  if (readDataField(path, r, &dataFieldName_, &dataFieldDescript_)) {
    return true;
  } else if (path == "LengthOfText") {
    lengthOfText_ = r.readInteger(0, kMaxTextLength);
  } else {
    return TGBaseLabel::readProperty(path, r);
  }
  return true;
}

// --- TGCounterLabel ----------------------------------------------------------------

TGCounterLabel::TGCounterLabel() {
  // The caption starts as the counter's text, without reporting a change.
  setCaptionQuietly(counterText());
}

// Only a different start resets the counter; setting the same number keeps the current count.
void TGCounterLabel::setStartingNumber(int n) {
  if (n == startingNumber_) return;
  startingNumber_ = n;
  resetCounter();
}

QString TGCounterLabel::counterText() const {
  return textBefore_ + withZeros(current_, leadingZeros_) + textAfter_;
}

void TGCounterLabel::prepareCaption(bool) {
  setCaptionQuietly(counterText());
}

void TGCounterLabel::resetCounter() {
  current_ = startingNumber_;
  count_ = 0;
  setCaptionQuietly(counterText());
  repaint();
}

// count_ counts the labels already printed with the current number. With repeatEach_ 2 and a start
// of 1 the labels print 1, 1, 2, 2, 3, 3.
void TGCounterLabel::advanceCounter() {
  ++count_;
  if (count_ == repeatEach_) {
    // Past the largest number the counter goes on from the smallest.
    current_ = static_cast<int>(static_cast<unsigned>(current_) + 1u);
    count_ = 0;
    setCaptionQuietly(counterText());
    repaint();
  }
}

// The caption built here has no zero padding; the next paint or reset rebuilds it through
// prepareCaption. An unturned label is first narrowed to 10 so that fitToText, which only grows,
// makes it just as wide as the new text.
void TGCounterLabel::applySettings(int start, int repeat, const QString& before,
                                   const QString& after, int zeros) {
  setStartingNumber(start);
  repeatEach_ = repeat;
  textBefore_ = before;
  textAfter_ = after;
  leadingZeros_ = zeros;
  setCaption(textBefore_ + QString::number(current_) + textAfter_);
  if (angle() == 0) {
    setWidth(10);
    fitToText();
  }
  repaint();
}

void TGCounterLabel::addMenuItems(QMenu* m) {
  TGBaseLabel::addMenuItems(m);
  m->addSeparator();
  m->addAction(QStringLiteral("Counter Settings"), [this] { editSettings(); });
  addRotationMenu(m);
}

void TGCounterLabel::writeProperties(LayoutWriter& w) const {
  TGBaseLabel::writeProperties(w);
  if (!textBefore_.isEmpty()) {
    w.writeProperty("TextBefore");
    w.writeString(textBefore_);
  }
  if (!textAfter_.isEmpty()) {
    w.writeProperty("TextAfter");
    w.writeString(textAfter_);
  }
  w.writeProperty("Startingnumber");
  w.writeInteger(startingNumber_);
  w.writeProperty("RepeatEach");
  w.writeInteger(repeatEach_);
  w.writeProperty("LeadingZeros");
  w.writeInteger(leadingZeros_);
}

bool TGCounterLabel::readProperty(const QByteArray& path, LayoutReader& r) {
  if (path == "TextBefore") {
    textBefore_ = r.readString();
  } else if (path == "TextAfter") {
    textAfter_ = r.readString();
  } else if (path == "Startingnumber") {
    // A stored start also restarts the counter at that number.
    startingNumber_ = r.readInteger();
    current_ = startingNumber_;
    count_ = 0;
  } else if (path == "RepeatEach") {
    repeatEach_ = r.readInteger(0, kMaxRepeatEach);
  } else if (path == "LeadingZeros") {
    leadingZeros_ = r.readInteger(0, kMaxCounterDigits);
  } else {
    return TGBaseLabel::readProperty(path, r);
  }
  // The caption stays as read; every paint and reset builds it anew.
  return true;
}

// --- TGSymbolLabel ------------------------------------------------------------------

void ensureSymbolFont() {
  // Runs once per process, and the first existing file is the only one added. When no file is
  // found, symbol text still draws through drawingFamily's font.
  static bool done = false;
  if (done) return;
  done = true;
  // The symbol font designs name; a compatible font ships with fonts-wine.
  for (const char* path :
       {"/usr/share/wine/fonts/wingding.ttf", "/usr/share/fonts/truetype/wine/wingding.ttf"}) {
    if (QFile::exists(QString::fromLatin1(path))) {
      QFontDatabase::addApplicationFont(QString::fromLatin1(path));
      break;
    }
  }
}

// The default symbol is set while loading, so the bounds are not fitted to it here.
TGSymbolLabel::TGSymbolLabel() {
  ensureSymbolFont();
  LayoutFont f;
  f.name = QStringLiteral("WingDings");
  f.size = 24;
  setLoading(true);
  setFont(f);
  setCaption(QStringLiteral("["));
  setLoading(false);
}

// The box is 110 percent of the symbol's advance and line height, so an advance of 30 and a height
// of 40 give 33 by 44. fitting_ keeps the resulting boundsChanged from fitting again.
void TGSymbolLabel::fitSymbol() {
  const QFontMetrics fm(designFont());
  const int w = static_cast<int>(1.1 * fm.horizontalAdvance(shownCaption()));
  const int h = static_cast<int>(1.1 * fm.height());
  fitting_ = true;
  setBounds(left(), top(), w, h);
  fitting_ = false;
}

// Whenever the user resizes the label, it snaps back to the symbol's size; while loading, the
// stored size is kept.
void TGSymbolLabel::boundsChanged() {
  TGBaseLabel::boundsChanged();
  if (!fitting_ && !isLoading()) fitSymbol();
}

void TGSymbolLabel::addMenuItems(QMenu* m) {
  TGBaseLabel::addMenuItems(m);
  // A symbol is its font: the base menu's font and alignment do not apply.
  for (QAction* a : m->actions()) {
    if (a->text() == QLatin1String("Font") || a->text() == QLatin1String("Alignment") ||
        a->data().toInt() == 1000) {
      m->removeAction(a);
    }
  }
  m->addSeparator();
  m->addAction(QStringLiteral("Symbol Selector"), [this] { chooseSymbol(); });
}

// --- TGDateTimeLabel ------------------------------------------------------------------

void TGDateTimeLabel::setDateFormat(TGDateFormat f) {
  if (f == dateFormat_) return;
  dateFormat_ = f;
  propertyChanged();
}

void TGDateTimeLabel::setTimeFormat(TGTimeFormat f) {
  if (f == timeFormat_) return;
  timeFormat_ = f;
  propertyChanged();
}

// The short date uses the clock's own format, and the long date and both times use the default
// locale. Each time is appended after a space, so a time without a date starts with a space. With
// neither date nor time the text is empty.
QString TGDateTimeLabel::dateTimeText() const {
  const QDateTime now = data::Clock::now();
  const QLocale locale;
  QString text;
  if (dateFormat_ == TGDateFormat::dtfDateShort) {
    text = now.date().toString(data::Clock::shortDateFormat());
  } else if (dateFormat_ == TGDateFormat::dtfDateLong) {
    text = locale.toString(now.date(), QLocale::LongFormat);
  }
  if (timeFormat_ == TGTimeFormat::dtfTimeShort) {
    text += " " + locale.toString(now.time(), QLocale::ShortFormat);
  } else if (timeFormat_ == TGTimeFormat::dtfTimeLong) {
    text += " " + locale.toString(now.time(), QLocale::LongFormat);
  }
  return text;
}

void TGDateTimeLabel::prepareCaption(bool) {
  setCaptionQuietly(dateTimeText());
}

void TGDateTimeLabel::addMenuItems(QMenu* m) {
  TGBaseLabel::addMenuItems(m);
  m->addSeparator();
  QMenu* date = m->addMenu(QStringLiteral("Date Format"));
  const char* dates[3] = {"No Date", "Windows Short Date", "Windows Long Date"};
  for (int i = 0; i < 3; ++i) {
    dateItems_[i] = date->addAction(QString::fromLatin1(dates[i]),
                                    [this, i] { setDateFormat(static_cast<TGDateFormat>(i)); });
    dateItems_[i]->setCheckable(true);
  }
  QMenu* time = m->addMenu(QStringLiteral("Time Format"));
  const char* times[3] = {"No Time", "Windows Short Time", "Windows Long Time"};
  for (int i = 0; i < 3; ++i) {
    timeItems_[i] = time->addAction(QString::fromLatin1(times[i]),
                                    [this, i] { setTimeFormat(static_cast<TGTimeFormat>(i)); });
    timeItems_[i]->setCheckable(true);
  }
}

// Checks the item at each format's value. Items not yet built are null and skipped.
void TGDateTimeLabel::menuOpening() {
  TGBaseLabel::menuOpening();
  for (int i = 0; i < 3; ++i) {
    if (dateItems_[i]) dateItems_[i]->setChecked(static_cast<int>(dateFormat_) == i);
    if (timeItems_[i]) timeItems_[i]->setChecked(static_cast<int>(timeFormat_) == i);
  }
}

// Both formats are always written, even when they are None.
void TGDateTimeLabel::writeProperties(LayoutWriter& w) const {
  TGBaseLabel::writeProperties(w);
  writeEnum(w, "DateFormat", dateFormat_, kDateNames);
  writeEnum(w, "TimeFormat", timeFormat_, kTimeNames);
}

bool TGDateTimeLabel::readProperty(const QByteArray& path, LayoutReader& r) {
  if (path == "DateFormat") {
    dateFormat_ = readEnum(r, kDateNames, dateFormat_);
  } else if (path == "TimeFormat") {
    timeFormat_ = readEnum(r, kTimeNames, timeFormat_);
  } else {
    return TGBaseLabel::readProperty(path, r);
  }
  return true;
}

// --- TGPageNumberLabel ------------------------------------------------------------------

void TGPageNumberLabel::printObject(platform::PrintCanvas& canvas, double left, double top) {
  // The page is taken from the canvas before the base class prints, because base printing calls
  // prepareCaption(true), which prints this number.
  page_ = canvas.currentPage();
  TGBaseLabel::printObject(canvas, left, top);
}

void TGPageNumberLabel::prepareCaption(bool printing) {
  // On screen the number is not known, so "##" stands in its place.
  setCaptionQuietly(printing ? QString::number(page_) : QStringLiteral("##"));
}

}  // namespace layout
