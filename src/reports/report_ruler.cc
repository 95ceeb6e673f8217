// THRuler: see report_ruler.h.
#include "reports/report_ruler.h"

#include <QPainter>

#include "layout/layout_values.h"

namespace reports {

THRuler::THRuler(QWidget* parent) : QWidget(parent) {
  resize(768, 33);
}

void THRuler::setAlignHRuler(Qt::Alignment a) {
  // Any other alignment is ignored and the old one kept.
  if (a != Qt::AlignTop && a != Qt::AlignBottom && a != Qt::Alignment()) return;
  align_ = a;
}

void THRuler::setStartInch(double inches) {
  // An unchanged value skips the repaint.
  if (inches == startInch_) return;
  startInch_ = inches;
  update();
}

std::vector<THRuler::Tick> THRuler::ticks(int ppi) const {
  std::vector<Tick> out;
  // One tick per sixteenth of an inch, step = ppi/16 whole pixels (6 at 96 ppi), never below 1.
  const int step = std::max(1, ppi / 16);
  const int h = height();
  // i counts sixteenths from the start inch, truncated: a start of 0.5 gives 8, so the first tick
  // is half length.
  int i = static_cast<int>(startInch_ * 16);
  for (int x = 0; x < width(); x += step, ++i) {
    const int length = i % 16 == 0 ? h : i % 8 == 0 ? h / 2 : h / 4;
    out.push_back({x, length});
  }
  return out;
}

std::vector<THRuler::Number> THRuler::numbers(int ppi) const {
  std::vector<Number> out;
  const int step = std::max(1, ppi / 16);
  int i = static_cast<int>(startInch_ * 16);
  for (int x = 0; x < width(); x += step, ++i) {
    // The zero inch is left unnumbered; a number sits 3 pixels right of its inch tick.
    if (i % 16 == 0 && i != 0) out.push_back({x + 3, height() / 4, QString::number(i / 16)});
  }
  return out;
}

void THRuler::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Color);
  const QColor grey(128, 128, 128);
  p.setPen(grey);
  const int ppi = layout::screenPixelsPerInch();
  for (const Tick& t : ticks(ppi)) p.drawLine(t.x, 0, t.x, t.length - 1);
  // A small sans font stands in for the old small bitmap font.
  QFont f(QStringLiteral("Arial"));
  // 7 points at screen ppi, at least 6 pixels: 9 at 96 ppi.
  f.setPixelSize(std::max(6, 7 * ppi / 72));
  p.setFont(f);
  const QFontMetrics fm(f);
  for (const Number& n : numbers(ppi)) p.drawText(n.x, n.y + fm.ascent(), n.text);
}

}  // namespace reports
