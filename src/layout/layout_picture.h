// LayoutPicture: a picture as a design keeps it (a bitmap, a metafile or an
// icon, stored as the bytes of its file) together with what drawing it
// needs, decoded once: the image of a bitmap or icon, the SVG a metafile
// converts to.
//
// Pictures are read from files of the kinds the program accepts: BMP, WMF,
// EMF and ICO are kept as they are; PNG, JPEG and GIF are turned into a
// bitmap at most as large as the object they go into at 300 dots per inch,
// so that a photo does not put megabytes into every design, clipboard and
// undo step while the stored form stays the one designs have always had.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <memory>

#include "layout/layout_stream.h"

class QPainter;

namespace platform {
class PrintCanvas;
}

namespace layout {

// Dots per inch of a bitmap made from a photo.
constexpr int kImportDpi = 300;

class LayoutPicture {
 public:
  enum class Kind { None, Bitmap, Metafile, Icon };

  // The masks of the files that can be loaded, upper case ("*.BMP", ...).
  static QStringList fileMasks();
  // Whether a file name matches a mask, without regard to case.
  static bool matchesMask(const QString& fileName);

  // The picture of stored bytes; false when they do not hold a picture of
  // their class (the picture stays as it was).
  bool setStored(const StoredPicture& stored);
  // The picture in a file; photos are scaled down to fit target (inches)
  // at kImportDpi. False when the file is no picture of an accepted kind,
  // is too large or damaged (the picture stays as it was).
  bool loadFromFile(const QString& path, QSizeF targetInches);
  // The same for bytes already read.
  bool loadFromData(const QByteArray& bytes, QSizeF targetInches);
  void clear();

  bool isEmpty() const { return kind() == Kind::None; }
  Kind kind() const;
  const StoredPicture& stored() const { return stored_; }
  // Screen pixels at zoom 1.0: a bitmap's and an icon's pixels, a
  // metafile's size in inches at the screen's resolution.
  QSize naturalSize() const;
  // Bitmaps and icons.
  QImage image() const;
  // Metafiles, converted.
  QByteArray svg() const;
  bool needsClipping() const;

  // Stretched over target (surface pixels).
  void draw(QPainter& p, const QRect& target) const;
  // Printed over the rectangle in inches: a bitmap stretched, a metafile
  // into the canvas's device rectangle (as a bitmap at the printer's
  // resolution where it clips); an icon is not printed.
  void print(platform::PrintCanvas& canvas, double x1, double y1, double x2, double y2) const;

  struct Decoded;

 private:
  StoredPicture stored_;
  std::shared_ptr<const Decoded> decoded_;
};

}  // namespace layout
