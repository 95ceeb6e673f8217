/*
 * Converts stored colours and fonts into what Qt draws with, and back. Colour identifiers are
 * looked up in one table of sixteen fixed colours, twenty-five system colours and clNone. System
 * colours are taken from the application palette on each call, so they follow palette changes.
 * Font sizes move between points and pixel heights through screenPixelsPerInch, which asks the
 * primary screen unless a resolution has been pinned.
 */
#include "layout/layout_values.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <cmath>

namespace layout {
namespace {

struct NamedColor {
  const char* name;
  TColor value;
};

// System colours are $80000000 plus the index of their system colour.
constexpr TColor sys(int index) {
  // The index goes into the low bits, so sys(13) is 0x8000000D.
  return static_cast<TColor>(0x80000000u | static_cast<uint32_t>(index));
}

constexpr NamedColor kNamedColors[] = {
    {"clBlack", clBlack},         {"clMaroon", clMaroon},
    {"clGreen", clGreen},         {"clOlive", clOlive},
    {"clNavy", clNavy},           {"clPurple", clPurple},
    {"clTeal", clTeal},           {"clGray", clGray},
    {"clSilver", clSilver},       {"clRed", clRed},
    {"clLime", clLime},           {"clYellow", clYellow},
    {"clBlue", clBlue},           {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},           {"clWhite", clWhite},
    {"clScrollBar", sys(0)},      {"clBackground", sys(1)},
    {"clActiveCaption", sys(2)},  {"clInactiveCaption", sys(3)},
    {"clMenu", sys(4)},           {"clWindow", sys(5)},
    {"clWindowFrame", sys(6)},    {"clMenuText", sys(7)},
    {"clWindowText", sys(8)},     {"clCaptionText", sys(9)},
    {"clActiveBorder", sys(10)},  {"clInactiveBorder", sys(11)},
    {"clAppWorkSpace", sys(12)},  {"clHighlight", sys(13)},
    {"clHighlightText", sys(14)}, {"clBtnFace", sys(15)},
    {"clBtnShadow", sys(16)},     {"clGrayText", sys(17)},
    {"clBtnText", sys(18)},       {"clInactiveCaptionText", sys(19)},
    {"clBtnHighlight", sys(20)},  {"cl3DDkShadow", sys(21)},
    {"cl3DLight", sys(22)},       {"clInfoText", sys(23)},
    {"clInfoBk", sys(24)},        {"clNone", clNone},
};

// Zero means nothing is pinned, and screenPixelsPerInch asks the display.
int pinnedPpi = 0;

// Several system indexes share one palette role; an index outside 0..24 gives black.
QColor systemColor(int index) {
  const QPalette pal = QGuiApplication::palette();
  switch (index) {
    case 1:
    case 12:
      return pal.color(QPalette::Dark);
    case 2:
    case 13:
      return pal.color(QPalette::Highlight);
    case 9:
    case 14:
      return pal.color(QPalette::HighlightedText);
    case 5:
    case 4:
      return pal.color(QPalette::Base);
    case 7:
    case 8:
    case 18:
    case 23:
      return pal.color(QPalette::Text);
    case 0:
    case 3:
    case 10:
    case 11:
    case 15:
    case 22:
      return pal.color(QPalette::Button);
    case 16:
    case 17:
    case 19:
      return pal.color(QPalette::Mid);
    case 20:
      return pal.color(QPalette::Light);
    case 21:
    case 6:
      return pal.color(QPalette::Shadow);
    case 24:
      return pal.color(QPalette::ToolTipBase);
  }
  return Qt::black;
}

}  // namespace

QString colorName(TColor c) {
  for (const auto& n : kNamedColors) {
    if (n.value == c) return QString::fromLatin1(n.name);
  }
  return {};
}

// The match ignores case, so "CLRED" gives clRed.
bool colorFromName(const QString& name, TColor* out) {
  for (const auto& n : kNamedColors) {
    if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
      *out = n.value;
      return true;
    }
  }
  return false;
}

QColor toQColor(TColor c) {
  if (c == clNone) return Qt::transparent;
  const uint32_t v = static_cast<uint32_t>(c);
  // A high byte of 0x80 marks a system colour and only the low byte is the index, so 0x8000010D
  // draws like index 13.
  if ((v & 0xFF000000u) == 0x80000000u) return systemColor(static_cast<int>(v & 0xFF));
  // $00BBGGRR order: clRed 0x0000FF becomes QColor(255, 0, 0); the high byte is ignored here.
  return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

TColor fromQColor(const QColor& c) {
  // Only full transparency becomes clNone; any other alpha is dropped and the colour is stored
  // opaque.
  if (c.alpha() == 0) return clNone;
  return static_cast<TColor>(static_cast<uint32_t>(c.red()) |
                             static_cast<uint32_t>(c.green()) << 8 |
                             static_cast<uint32_t>(c.blue()) << 16);
}

int LayoutFont::height() const {
  // At 96 pixels an inch, 10 points give 10*96/72 = 13.33, rounded to 13, stored as -13.
  return -static_cast<int>(std::lround(size * screenPixelsPerInch() / 72.0));
}

void LayoutFont::setHeight(int h) {
  // The sign is dropped, so cell and character heights convert alike; -13 at 96 gives 13*72/96 =
  // 9.75, rounded back to 10 points.
  const long pixels = std::labs(static_cast<long>(h));
  // Beyond any real font, and small enough that the height written back
  // is the height read.
  size = static_cast<int>(std::min(32767L, std::lround(pixels * 72.0 / screenPixelsPerInch())));
}

QFont LayoutFont::toQFont(double scale) const {
  QFont f(name);
  int points = size;
  // Truncated: size 10 at scale 1.25 draws at 12 points.
  if (scale != 1.0) points = static_cast<int>(size * scale);
  // Never below one pixel, however small the scale.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * screenPixelsPerInch() / 72.0))));
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  f.setStrikeOut(strikeOut);
  if (pitch == FontPitch::fpFixed) f.setFixedPitch(true);
  return f;
}

LayoutFont LayoutFont::fromQFont(const QFont& f, TColor color) {
  LayoutFont out;
  out.name = f.family();
  // Points are preferred; a font sized only in pixels is converted, and one with neither keeps the
  // default 10 points.
  if (f.pointSize() > 0) {
    out.size = f.pointSize();
  } else if (f.pixelSize() > 0) {
    out.size = static_cast<int>(std::lround(f.pixelSize() * 72.0 / screenPixelsPerInch()));
  }
  out.bold = f.bold();
  out.italic = f.italic();
  out.underline = f.underline();
  out.strikeOut = f.strikeOut();
  out.color = color;
  return out;
}

int screenPixelsPerInch() {
  if (pinnedPpi > 0) return pinnedPpi;
  const QScreen* screen = QGuiApplication::primaryScreen();
  // The logical resolution is rounded and held to at least 1; with no screen, 96 is used.
  return screen ? std::max(1, qRound(screen->logicalDotsPerInchY())) : 96;
}

void setScreenPixelsPerInch(int ppi) {
  // Zero or a negative value unpins, returning to the display's resolution.
  pinnedPpi = ppi > 0 ? ppi : 0;
}

}  // namespace layout
