/*
 * Implements TGImage: a picture with the two options AutoSize and Stretch, which are kept
 * exclusive. On screen it draws the picture stretched over the object or clipped at the picture's
 * natural size; in print it always stretches the picture over the object. setPicture, loadPicture
 * and setAutoSize all pass through fitToPicture, which resizes the object only when AutoSize is
 * on, and then call changed(). Properties are written only when they differ from the member
 * defaults and are read back through readProperty.
 */
#include "layout/image_object.h"

#include <QMenu>

#include "layout/layout_stream.h"
#include "layout/metafile_pictures.h"
#include "platform/print_canvas.h"
#include "platform/ui.h"

namespace layout {

const char kErrorLoadingFile[] = "Error loading file!";

TGImage::TGImage() {
  // The starting size of a new object, set quietly before it has any picture.
  setSizeQuietly(105, 105);
}

void TGImage::setAutoSize(bool on) {
  autoSize_ = on;
  // Turning AutoSize on clears Stretch; turning it off leaves Stretch as it was.
  if (on) stretch_ = false;
  // Resizes only when AutoSize is now on and there is a picture, so turning it off keeps the
  // current size.
  fitToPicture();
  changed();
}

void TGImage::setStretch(bool on) {
  stretch_ = on;
  if (on) autoSize_ = false;
  changed();
}

void TGImage::setPicture(const LayoutPicture& picture) {
  picture_ = picture;
  fitToPicture();
  changed();
}

void TGImage::fitToPicture() {
  // An empty picture gives nothing to fit to, and the object keeps its size.
  if (!autoSize_ || picture_.isEmpty()) return;
  const QSize natural = picture_.naturalSize();
  // Keeps the top-left corner and takes the picture's natural width and height.
  setBounds(left(), top(), natural.width(), natural.height());
}

bool TGImage::loadPicture(const QString& path, bool stretch, bool autoSize) {
  // Photos are kept no larger than the object needs at the printer.
  const double ppi = screenPixelsPerInch();
  // Loads into a local, so that a failed load leaves picture_ and both options untouched.
  LayoutPicture loaded;
  // The object's size in inches is its pixels divided by the screen ppi; for example, a
  // 210-pixel-wide object at 96 ppi is about 2.19 inches.
  if (!loaded.loadFromFile(path, QSizeF(width() / ppi, height() / ppi))) return false;
  picture_ = loaded;
  // AutoSize wins when both are asked for: stretch true with autoSize true stores stretch false
  // and autoSize true.
  stretch_ = stretch && !autoSize;
  autoSize_ = autoSize;
  fitToPicture();
  changed();
  return true;
}

void TGImage::loaded() {
  if (autoSize_ && !picture_.isEmpty()) {
    const QSize natural = picture_.naturalSize();
    // An AutoSize object takes its picture's natural size, as fitToPicture would, but through
    // setSizeQuietly instead of setBounds.
    setSizeQuietly(natural.width(), natural.height());
  }
}

void TGImage::addMenuItems(QMenu* menu) {
  menu->addSeparator();
  menu->addAction(QStringLiteral("Load Image From Disk"), [this] { loadImageFromDisk(); });
  menu->addSeparator();
  // The actions are kept so that menuOpening can tick them from the current options each time the
  // menu opens.
  stretchItem_ =
      menu->addAction(QStringLiteral("Stretch to Fit"), [this] { setStretch(!stretch_); });
  stretchItem_->setCheckable(true);
  autoSizeItem_ = menu->addAction(QStringLiteral("AutoSize"), [this] { setAutoSize(!autoSize_); });
  autoSizeItem_->setCheckable(true);
}

void TGImage::menuOpening() {
  TGGraphicControl::menuOpening();
  // The actions stay null until addMenuItems has run.
  if (stretchItem_) stretchItem_->setChecked(stretch_);
  if (autoSizeItem_) autoSizeItem_->setChecked(autoSize_);
}

void TGImage::paint(QPainter& p) {
  const QRect shown = displayRect();
  p.save();
  // An empty object shows a dashed outline one pixel smaller, so that the right and bottom edges
  // fall inside the display rectangle.
  if (picture_.isEmpty()) {
    p.setPen(QPen(Qt::black, 0, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(shown.left(), shown.top(), shown.width() - 1, shown.height() - 1));
  } else if (stretch_ || scale() != 1.0f) {
    picture_.draw(p, shown);
  } else {
    // At natural size the picture is drawn from the top-left corner and clipped to the object, so
    // a larger picture is cut off instead of spilling outside.
    p.setClipRect(shown, Qt::IntersectClip);
    picture_.draw(p, QRect(shown.topLeft(), picture_.naturalSize()));
  }
  p.restore();
}

void TGImage::printObject(platform::PrintCanvas& canvas, double left, double top) {
  const double x1 = left + toInches(this->left());
  const double y1 = top + toInches(this->top());
  // Printing ignores Stretch and always fills the object's rectangle, converted to inches.
  picture_.print(canvas, x1, y1, x1 + toInches(width()), y1 + toInches(height()));
}

void TGImage::writeProperties(LayoutWriter& w) const {
  TGGraphicControl::writeProperties(w);
  // Only non-default values are written: AutoSize when on, the picture when present and Stretch
  // when off.
  if (autoSize_) {
    w.writeProperty("AutoSize");
    w.writeBoolean(true);
  }
  if (!picture_.isEmpty()) {
    w.writeProperty("Picture.Data");
    w.writeBinary(encodePicture(picture_.stored()));
  }
  if (!stretch_) {
    w.writeProperty("Stretch");
    w.writeBoolean(false);
  }
}

bool TGImage::readProperty(const QByteArray& path, LayoutReader& r) {
  if (path == "AutoSize") {
    autoSize_ = r.readBoolean();
    // Setting either option to true clears the other, so the last true one read wins.
    if (autoSize_) stretch_ = false;
  } else if (path == "Stretch") {
    stretch_ = r.readBoolean();
    if (stretch_) autoSize_ = false;
  } else if (path == "Picture.Data") {
    // The class name, the length and the picture's bytes.
    const QByteArray block = r.readBinary(1 + 255 + 4 + kMaxPictureBytes);
    // A failed read has already put the reader in error; true only reports the property as known.
    if (!r.ok()) return true;
    // A picture that does not decode stops the read like any other bad
    // value, before a converter could draw half of it.
    StoredPicture stored;
    if (!decodePicture(block, &stored) || !picture_.setStored(stored))
      r.fail(QString::fromLatin1(kInvalidPropertyValue));
  } else {
    return TGGraphicControl::readProperty(path, r);
  }
  return true;
}

}  // namespace layout
