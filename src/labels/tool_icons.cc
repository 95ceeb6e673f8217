/*
 * Draws the label designer's tool and toggle icons in code. Each drawing uses a 24-unit square,
 * painted into a transparent 48-pixel pixmap with a device pixel ratio of 2, so the icon shows at
 * 24 logical pixels and stays sharp on dense screens. The ink is the application palette's
 * button-text colour, read when the icon is made. Outlines use a 1.5-unit round pen; a drawing
 * fills only where it sets a brush or calls fillRect. toolIcon maps each panel state to a drawing
 * and toggleIcon does the same for the four toggles; a value outside their cases gives an empty
 * icon.
 */
#include "labels/tool_icons.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <functional>

namespace labels {

namespace {

using layout::TLPanelState;

constexpr int kSize = 24;  // drawn on a 24 x 24 grid, at twice that for sharp scaling

// An icon drawn by paint on a 24-unit square, in the palette's text colour.
QIcon drawn(const std::function<void(QPainter&, const QColor& ink)>& paint) {
  QPixmap pixmap(kSize * 2, kSize * 2);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // After this scale, every coordinate in the drawings is in 24-unit terms.
  p.scale(2, 2);
  const QColor ink = QApplication::palette().color(QPalette::ButtonText);
  p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  paint(p, ink);
  p.end();
  pixmap.setDevicePixelRatio(2);
  return QIcon(pixmap);
}

// The text is centred in the square using the application font at pixelSize units, which becomes
// twice that many pixmap pixels.
QIcon letters(const QString& text, int pixelSize, bool bold = true) {
  return drawn([&](QPainter& p, const QColor& ink) {
    QFont f = QApplication::font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, text);
  });
}

// Three text lines, the last one shorter.
void textLines(QPainter& p, double top, double gap) {
  // The lines run from x 5 to 19 and the last stops at 13. For example, textLines(p, 7, 5) draws
  // lines at y 7, 12 and 17.
  p.drawLine(QPointF(5, top), QPointF(19, top));
  p.drawLine(QPointF(5, top + gap), QPointF(19, top + gap));
  p.drawLine(QPointF(5, top + 2 * gap), QPointF(13, top + 2 * gap));
}

}  // namespace

QIcon toolIcon(TLPanelState state) {
  switch (state) {
    case TLPanelState::psPointing:
      return drawn([](QPainter& p, const QColor& ink) {
        QPainterPath arrow;
        arrow.moveTo(7, 3);
        arrow.lineTo(7, 19);
        arrow.lineTo(11, 15);
        arrow.lineTo(14, 21);
        arrow.lineTo(16.5, 20);
        arrow.lineTo(13.5, 14);
        arrow.lineTo(19, 14);
        arrow.closeSubpath();
        p.setBrush(ink);
        p.drawPath(arrow);
      });
    case TLPanelState::psLabel:
      return letters(QStringLiteral("A"), 17);
    case TLPanelState::psMultiLineLabel:
      return drawn([](QPainter& p, const QColor&) { textLines(p, 7, 5); });
    case TLPanelState::psCounterLabel:
      return letters(QStringLiteral("123"), 10);
    case TLPanelState::psSymbolLabel:
      // Drawn unbolded, unlike the other letter icons.
      return letters(QString(QChar(0x03A9)), 17, false);  // Omega
    case TLPanelState::psRectangle:
      return drawn([](QPainter& p, const QColor&) { p.drawRect(QRectF(3.5, 6.5, 17, 11)); });
    case TLPanelState::psEllipse:
      return drawn([](QPainter& p, const QColor&) { p.drawEllipse(QRectF(3.5, 6.5, 17, 11)); });
    case TLPanelState::psRoundRectangle:
      return drawn(
          [](QPainter& p, const QColor&) { p.drawRoundedRect(QRectF(3.5, 6.5, 17, 11), 4, 4); });
    case TLPanelState::psLine:
      return drawn([](QPainter& p, const QColor&) { p.drawLine(QPointF(4, 20), QPointF(20, 4)); });
    case TLPanelState::psImage:
      return drawn([](QPainter& p, const QColor& ink) {
        p.drawRect(QRectF(3.5, 5.5, 17, 13));
        QPainterPath hills;
        hills.moveTo(4, 18);
        hills.lineTo(10, 11);
        hills.lineTo(14, 15);
        hills.lineTo(16, 13);
        hills.lineTo(20, 18);
        hills.closeSubpath();
        p.setBrush(ink);
        p.drawPath(hills);
        p.drawEllipse(QPointF(16, 9), 1.5, 1.5);
      });
    case TLPanelState::psPostNetBarCode:
      return drawn([](QPainter& p, const QColor& ink) {
        // Full and half bars on one baseline, as on the mail piece.
        const bool full[] = {true, false, true, true, false, false, true, false, true};
        // Bar i starts at x = 3 + 2.2i and is 1.2 wide, so the ninth bar covers 20.6 to 21.8. Full
        // bars rise from y 6 and half bars from 12; all end at 18.
        for (int i = 0; i < 9; ++i) {
          const double top = full[i] ? 6 : 12;
          p.fillRect(QRectF(3 + i * 2.2, top, 1.2, 18 - top), ink);
        }
      });
    case TLPanelState::psIMBarCode:
      return drawn([](QPainter& p, const QColor& ink) {
        // Bars of four states about one middle line: full, ascender,
        // descender, tracker.
        const char states[] = "FADTFTADFD";
        for (int i = 0; i < 10; ++i) {
          const char s = states[i];
          // F and A reach the top at 5, and F and D reach the bottom at 19; a tracker spans only
          // 10 to 14. For example, an A bar covers 5 to 14.
          const double top = (s == 'F' || s == 'A') ? 5 : 10;
          const double bottom = (s == 'F' || s == 'D') ? 19 : 14;
          p.fillRect(QRectF(2.5 + i * 2, top, 1.1, bottom - top), ink);
        }
      });
    case TLPanelState::psBarCode2D:
      return drawn([](QPainter& p, const QColor& ink) {
        // A QR Code's three finder squares and a few modules.
        p.setBrush(Qt::NoBrush);
        // Three finder squares sit in three corners, each a 6-unit outline with a filled 2-unit
        // centre.
        for (const QPointF at : {QPointF(3.5, 3.5), QPointF(14.5, 3.5), QPointF(3.5, 14.5)}) {
          p.drawRect(QRectF(at, QSizeF(6, 6)));
          p.fillRect(QRectF(at + QPointF(2, 2), QSizeF(2, 2)), ink);
        }
        // The fourth corner gets scattered 2-unit modules.
        for (const QPointF at :
             {QPointF(15, 15), QPointF(18, 18), QPointF(15, 19), QPointF(19, 14)})
          p.fillRect(QRectF(at, QSizeF(2, 2)), ink);
      });
    case TLPanelState::psDataLabel:
      return letters(QStringLiteral("[ab]"), 10);
    case TLPanelState::psMultiLineDataLabel:
      return drawn([](QPainter& p, const QColor&) {
        p.drawRect(QRectF(3.5, 3.5, 17, 17));
        textLines(p, 8, 4.5);
      });
    case TLPanelState::psAddressLabel:
      return drawn([](QPainter& p, const QColor&) {
        // An envelope with its address lines.
        p.drawRect(QRectF(2.5, 5.5, 19, 13));
        p.drawLine(QPointF(9, 11), QPointF(17, 11));
        p.drawLine(QPointF(9, 13.5), QPointF(17, 13.5));
        p.drawLine(QPointF(9, 16), QPointF(14, 16));
      });
  }
  // Reached only for a state outside the cases above.
  return {};
}

QIcon toggleIcon(ToggleIcon which) {
  switch (which) {
    case ToggleIcon::Grid:
      return drawn([](QPainter& p, const QColor& ink) {
        // Dots at 5, 9, 13 and 17 on each axis, 16 in all; 21 would pass 19.
        for (int y = 5; y <= 19; y += 4)
          for (int x = 5; x <= 19; x += 4) p.fillRect(QRectF(x - 0.75, y - 0.75, 1.5, 1.5), ink);
      });
    case ToggleIcon::Snap:
      return drawn([](QPainter& p, const QColor& ink) {
        // A 3 x 3 set of dots at 5, 12 and 19; the outline below joins four of them.
        for (int y = 5; y <= 19; y += 7)
          for (int x = 5; x <= 19; x += 7) p.fillRect(QRectF(x - 0.75, y - 0.75, 1.5, 1.5), ink);
        p.drawRect(QRectF(5, 5, 7, 7));  // an object's corner on a grid point
      });
    case ToggleIcon::Art:
      return drawn([](QPainter& p, const QColor&) {
        // A sheet of label stock: two columns of rounded labels.
        p.drawRect(QRectF(4.5, 2.5, 15, 19));
        // Three rows of two labels, at x 6.5 and 13 and y 5, 10.5 and 16.
        for (int row = 0; row < 3; ++row)
          for (int col = 0; col < 2; ++col)
            p.drawRoundedRect(QRectF(6.5 + col * 6.5, 5 + row * 5.5, 4.5, 3.5), 1, 1);
      });
    case ToggleIcon::FieldNames:
      return letters(QStringLiteral("{ }"), 12);
  }
  return {};
}

}  // namespace labels
