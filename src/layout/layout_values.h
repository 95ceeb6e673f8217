// Values that layout objects keep and the layout stream stores: colours as
// stored (TColor, $00BBGGRR or a system colour), fonts as designed, and the
// screen resolution that turns design pixels into inches and points into
// pixels.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>

namespace layout {

// A colour as designs store it: $00BBGGRR, a system colour $800000nn, or
// clNone.
using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;

// The identifier of a named colour ("clBlack"), empty when it has none.
QString colorName(TColor c);
// The colour of an identifier; false when the name is not a colour.
bool colorFromName(const QString& name, TColor* out);
// What the colour looks like on screen and paper. System colours take the
// application palette's; clNone is transparent.
QColor toQColor(TColor c);
// The stored form of an on-screen colour.
TColor fromQColor(const QColor& c);

enum class FontPitch { fpDefault, fpVariable, fpFixed };

// A font as a design keeps it. The size is whole points; the stream stores
// the pixel height at the screen's resolution instead.
struct LayoutFont {
  QString name = QStringLiteral("Arial");
  int size = 10;  // points
  TColor color = clBlack;
  FontPitch pitch = FontPitch::fpDefault;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;

  bool operator==(const LayoutFont&) const = default;

  // Minus the character height in screen pixels, as the stream stores it.
  int height() const;
  // Sets the size from a stored height (negative: character height;
  // positive: cell height, taken the same way).
  void setHeight(int height);
  // The font for drawing at scale (the size multiplied and truncated when
  // the scale is not 1), sized in pixels of this screen resolution so that
  // designs measure the same whatever Qt thinks the screen is. The family is
  // the one the design asked for; fontconfig finds its metric twin.
  QFont toQFont(double scale = 1.0) const;
  // The design font of a font chosen in a dialog.
  static LayoutFont fromQFont(const QFont& f, TColor color);
};

// Pixels per inch of the screen designs are drawn on: the display's logical
// resolution, unless set (tests pin it).
int screenPixelsPerInch();
void setScreenPixelsPerInch(int ppi);  // 0 returns to the display's

}  // namespace layout
