#include "labels/stock_art.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include "layout/layout_values.h"

// The pictures are compiled into the labels library; a static library's
// resources are registered by hand before their first use.
static void registerStockArt() {
  static const bool once = [] {
    Q_INIT_RESOURCE(stock_art);
    return true;
  }();
  (void)once;
}

namespace labels {

QString artResourceName(const QString& art) {
  return art.trimmed().section('.', 0, 0).toUpper();
}

QImage stockArtPicture(const QString& art) {
  const QString name = artResourceName(art);
  if (name.isEmpty()) return QImage();
  registerStockArt();
  const QString path = QStringLiteral(":/labels/art/%1.svg").arg(name);
  if (!QFile::exists(path)) return QImage();
  QSvgRenderer svg(path);
  if (!svg.isValid()) return QImage();
  // The pictures are drawn at 96 pixels per inch.
  const double scale = layout::screenPixelsPerInch() / 96.0;
  const QSize size(qRound(svg.defaultSize().width() * scale),
                   qRound(svg.defaultSize().height() * scale));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

QImage twoToneArt(const QImage& picture, QSize labelSize) {
  if (labelSize.isEmpty()) return QImage();
  QImage out(labelSize, QImage::Format_RGB32);
  out.fill(Qt::white);
  if (picture.isNull()) return out;
  // Transparent areas of the picture count as the paper.
  QImage flat(picture.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  {
    QPainter p(&flat);
    p.drawImage(0, 0, picture);
  }
  const QRgb silver = qRgb(0xC0, 0xC0, 0xC0);
  const int w = std::min(flat.width(), labelSize.width());
  const int h = std::min(flat.height(), labelSize.height());
  for (int y = 0; y < h; ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
    QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      if (qGray(in[x]) < 128) line[x] = silver;
    }
  }
  return out;
}

}  // namespace labels
