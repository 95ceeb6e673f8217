#include "layout/layout_picture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <deque>

#include "layout/layout_values.h"
#include "layout/metafile_pictures.h"
#include "platform/print_canvas.h"

namespace layout {

struct LayoutPicture::Decoded {
  Kind kind = Kind::None;
  QImage image;    // bitmaps and icons
  QByteArray svg;  // metafiles
  QSizeF inches;   // metafiles
  bool clips = false;
  // The last picture drawn on screen of a clipping metafile, and Qt's
  // renderer of one that does not clip.
  mutable QImage raster;
  mutable std::unique_ptr<QSvgRenderer> renderer;
};

namespace {

// Pixels of a decoded bitmap; a header that promises more is damaged or
// hostile.
constexpr qint64 kMaxPixels = 40'000'000;

using DecodedPtr = std::shared_ptr<const LayoutPicture::Decoded>;

QImage readImage(const QByteArray& bytes, const QByteArray& format) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  // A header that does not say its size (a top-down bitmap) is read under
  // Qt's own allocation limit and measured afterwards.
  const QSize size = reader.size();
  if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > kMaxPixels) return {};
  QImage image;
  if (!reader.read(&image) || static_cast<qint64>(image.width()) * image.height() > kMaxPixels)
    return {};
  // A damaged bitmap can hold colour indexes beyond its palette, which Qt's
  // painter reads past the table; the conversion fills the table up first.
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                       : QImage::Format_RGB32);
}

DecodedPtr decode(const StoredPicture& stored) {
  if (stored.data.size() > kMaxPictureBytes) return nullptr;
  auto d = std::make_shared<LayoutPicture::Decoded>();
  if (stored.className == QLatin1String("TBitmap")) {
    d->kind = LayoutPicture::Kind::Bitmap;
    d->image = readImage(stored.data, "bmp");
    if (d->image.isNull()) return nullptr;
  } else if (stored.className == QLatin1String("TIcon")) {
    d->kind = LayoutPicture::Kind::Icon;
    d->image = readImage(stored.data, "ico");
    if (d->image.isNull()) return nullptr;
  } else if (stored.className == QLatin1String("TMetafile")) {
    d->kind = LayoutPicture::Kind::Metafile;
    if (!metafileToSvg(stored.data, &d->svg)) return nullptr;
    d->inches = metafileInches(stored.data);
    d->clips = svgNeedsClipping(d->svg);
    // SVG that its renderer cannot read would draw nothing without a word:
    // such a picture is refused like a damaged one.
    if (d->clips) {
      if (!svgDrawsWithRsvg(d->svg)) return nullptr;
    } else {
      d->renderer = std::make_unique<QSvgRenderer>(d->svg);
      if (!d->renderer->isValid()) return nullptr;
    }
    if (!d->inches.isValid() || d->inches.isEmpty()) {
      // No header says: the converter's size, in points.
      QSvgRenderer svg(d->svg);
      if (!svg.isValid() || svg.defaultSize().isEmpty()) return nullptr;
      d->inches = QSizeF(svg.defaultSize()) / 72.0;
    }
    // A picture larger than any design could show (the object would take
    // its size).
    const double most = static_cast<double>(kMaxDesignPixels) / screenPixelsPerInch();
    if (!(d->inches.width() <= most && d->inches.height() <= most)) return nullptr;
  } else {
    return nullptr;
  }
  if (d->kind != LayoutPicture::Kind::Metafile &&
      (d->image.width() > kMaxDesignPixels || d->image.height() > kMaxDesignPixels))
    return nullptr;
  return d;
}

// Undo steps, the clipboard and clones read the same pictures again and
// again; converting a metafile is what costs, so recent ones are kept.
DecodedPtr decodeCached(const StoredPicture& stored) {
  struct Entry {
    QByteArray key;
    DecodedPtr decoded;
  };
  static std::deque<Entry> recent;
  const QByteArray key = stored.className.toLatin1() + ':' +
                         QCryptographicHash::hash(stored.data, QCryptographicHash::Sha1);
  for (auto it = recent.begin(); it != recent.end(); ++it) {
    if (it->key != key) continue;
    Entry hit = *it;
    recent.erase(it);
    recent.push_front(hit);
    return hit.decoded;
  }
  DecodedPtr d = decode(stored);
  if (!d) return nullptr;
  recent.push_front({key, d});
  if (recent.size() > 16) recent.pop_back();
  return d;
}

// A photo as a bitmap no larger than target at kImportDpi, on white.
bool photoToBitmap(const QByteArray& bytes, QSizeF targetInches, QByteArray* bmp) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QByteArray format = reader.format();
  if (format != "png" && format != "jpeg" && format != "jpg" && format != "gif") return false;
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty() ||
      static_cast<qint64>(size.width()) * size.height() > kMaxPixels)
    return false;
  reader.setAutoTransform(true);
  QImage photo;
  if (!reader.read(&photo)) return false;
  if (targetInches.width() > 0 && targetInches.height() > 0) {
    const QSize most(
        std::max(1, static_cast<int>(std::lround(targetInches.width() * kImportDpi))),
        std::max(1, static_cast<int>(std::lround(targetInches.height() * kImportDpi))));
    if (photo.width() > most.width() || photo.height() > most.height())
      photo = photo.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  QImage flat(photo.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  {
    QPainter p(&flat);
    p.drawImage(0, 0, photo);
  }
  const int dotsPerMeter = static_cast<int>(std::lround(kImportDpi / 0.0254));
  flat.setDotsPerMeterX(dotsPerMeter);
  flat.setDotsPerMeterY(dotsPerMeter);
  // The bytes of the photo are in *bmp when it is the stored data; a buffer
  // opened for writing keeps what lies beyond what it writes.
  QBuffer out(bmp);
  out.open(QIODevice::WriteOnly | QIODevice::Truncate);
  QImageWriter writer(&out, "bmp");
  return writer.write(flat.convertToFormat(QImage::Format_RGB888));
}

}  // namespace

QStringList LayoutPicture::fileMasks() {
  return {"*.BMP", "*.WMF", "*.EMF", "*.ICO", "*.PNG", "*.JPG", "*.JPEG", "*.GIF"};
}

bool LayoutPicture::matchesMask(const QString& fileName) {
  const QString suffix = QStringLiteral("*.") + QFileInfo(fileName).suffix();
  return fileMasks().contains(suffix, Qt::CaseInsensitive);
}

LayoutPicture::Kind LayoutPicture::kind() const {
  return decoded_ ? decoded_->kind : Kind::None;
}

bool LayoutPicture::setStored(const StoredPicture& stored) {
  DecodedPtr d = decodeCached(stored);
  if (!d) return false;
  stored_ = stored;
  decoded_ = std::move(d);
  return true;
}

void LayoutPicture::clear() {
  stored_ = {};
  decoded_.reset();
}

bool LayoutPicture::loadFromFile(const QString& path, QSizeF targetInches) {
  QFile f(path);
  if (f.size() > kMaxPictureBytes || !f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return false;
  return loadFromData(bytes, targetInches);
}

bool LayoutPicture::loadFromData(const QByteArray& bytes, QSizeF targetInches) {
  if (bytes.size() > kMaxPictureBytes) return false;
  StoredPicture stored;
  stored.data = bytes;
  if (metafileKind(bytes) != MetafileKind::None) {
    stored.className = QStringLiteral("TMetafile");
  } else if (bytes.startsWith("BM")) {
    stored.className = QStringLiteral("TBitmap");
  } else if (bytes.startsWith(QByteArrayView("\0\0\1\0", 4))) {
    stored.className = QStringLiteral("TIcon");
  } else {
    stored.className = QStringLiteral("TBitmap");
    if (!photoToBitmap(bytes, targetInches, &stored.data)) return false;
  }
  return setStored(stored);
}

QSize LayoutPicture::naturalSize() const {
  if (!decoded_) return {};
  if (decoded_->kind != Kind::Metafile) return decoded_->image.size();
  const int ppi = screenPixelsPerInch();
  return QSize(std::max(1, static_cast<int>(std::lround(decoded_->inches.width() * ppi))),
               std::max(1, static_cast<int>(std::lround(decoded_->inches.height() * ppi))));
}

QImage LayoutPicture::image() const {
  return decoded_ ? decoded_->image : QImage();
}

QByteArray LayoutPicture::svg() const {
  return decoded_ ? decoded_->svg : QByteArray();
}

bool LayoutPicture::needsClipping() const {
  return decoded_ && decoded_->clips;
}

void LayoutPicture::draw(QPainter& p, const QRect& target) const {
  if (!decoded_ || target.isEmpty()) return;
  const Decoded& d = *decoded_;
  if (d.kind != Kind::Metafile) {
    p.drawImage(target, d.image);
    return;
  }
  if (d.clips) {
    if (d.raster.size() != target.size()) d.raster = rasteriseSvg(d.svg, target.size());
    if (!d.raster.isNull()) p.drawImage(target.topLeft(), d.raster);
    return;
  }
  if (!d.renderer) d.renderer = std::make_unique<QSvgRenderer>(d.svg);
  d.renderer->render(&p, QRectF(target));
}

void LayoutPicture::print(platform::PrintCanvas& canvas, double x1, double y1, double x2,
                          double y2) const {
  if (!decoded_) return;
  const Decoded& d = *decoded_;
  switch (d.kind) {
    case Kind::Bitmap:
      canvas.drawBitmap(x1, y1, x2, y2, d.image);
      break;
    case Kind::Metafile: {
      const QRect device = canvas.toDeviceRect(x1, y1, x2, y2);
      if (!d.clips) {
        canvas.drawGraphic(device, d.svg);
        break;
      }
      // Qt's renderer would ignore the clipping: a bitmap at the printer's
      // resolution, or as near as the size limit allows.
      QSize size = device.size();
      const int side = std::max(size.width(), size.height());
      if (side > kMaxRasterSide) size = size * (static_cast<double>(kMaxRasterSide) / side);
      const QImage raster = rasteriseSvg(d.svg, size.expandedTo(QSize(1, 1)));
      if (!raster.isNull()) canvas.drawBitmap(x1, y1, x2, y2, raster);
      break;
    }
    case Kind::Icon:
    case Kind::None:
      break;
  }
}

}  // namespace layout
