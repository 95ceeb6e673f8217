#include "platform/ruler_widget.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

RulerWidget::RulerWidget(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAutoFillBackground(true);
}

QSize RulerWidget::sizeHint() const {
  return QSize(xOfInch(page_.paperWidth / 1440.0) + 1, 22);
}

void RulerWidget::setPageLayout(const PageLayout& page) {
  page_ = page;
  updateGeometry();
  update();
}

void RulerWidget::setIndents(double firstLine, double left, double right) {
  firstLine_ = firstLine;
  left_ = left;
  right_ = right;
  update();
}

void RulerWidget::setTextOrigin(int pixels) {
  origin_ = pixels;
  update();
}

double RulerWidget::pixelsPerInch() const {
  return logicalDpiX();
}

// The ruler's zero is the left margin: the text below starts there.
double RulerWidget::xOfInch(double inches) const {
  return origin_ + inches * pixelsPerInch();
}

double RulerWidget::leftMarkerX() const {
  return xOfInch(left_ / 72.0);
}

double RulerWidget::firstLineMarkerX() const {
  return xOfInch((left_ + firstLine_) / 72.0);
}

double RulerWidget::rightMarkerX() const {
  const double textWidth = (page_.paperWidth - page_.marginLeft - page_.marginRight) / 1440.0;
  return xOfInch(textWidth - right_ / 72.0);
}

void RulerWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int h = height();
  const double marginLeft = page_.marginLeft / 1440.0;
  const double paper = page_.paperWidth / 1440.0;
  const double textWidth = paper - marginLeft - page_.marginRight / 1440.0;
  // Margins grey, the text area white.
  p.fillRect(rect(), palette().color(QPalette::Window));
  p.fillRect(QRectF(xOfInch(-marginLeft), 2, paper * pixelsPerInch(), h - 4), QColor(0xc8c8c8));
  p.fillRect(QRectF(xOfInch(0), 2, textWidth * pixelsPerInch(), h - 4), Qt::white);
  // Ticks every eighth of an inch from the paper's edge, longer at the
  // halves and whole inches; no numbers.
  p.setPen(Qt::black);
  const int eighths = static_cast<int>(paper * 8);
  for (int i = 1; i < eighths; ++i) {
    const double x = xOfInch(-marginLeft + i / 8.0);
    const int len = i % 8 == 0 ? h / 2 : i % 4 == 0 ? h / 3 : h / 6;
    p.drawLine(QPointF(x, h - 3), QPointF(x, h - 3 - len));
  }
  // Indent markers: the first line's hangs from the top, the left and right
  // ones stand on the bottom.
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0x404040));
  auto triangle = [&](double x, bool down) {
    QPainterPath path;
    const double y = down ? 2 : h - 2;
    const double tip = down ? 8 : h - 8;
    path.moveTo(x - 4, y);
    path.lineTo(x + 4, y);
    path.lineTo(x, tip);
    path.closeSubpath();
    p.drawPath(path);
  };
  triangle(firstLineMarkerX(), true);
  triangle(leftMarkerX(), false);
  triangle(rightMarkerX(), false);
}

}  // namespace platform
