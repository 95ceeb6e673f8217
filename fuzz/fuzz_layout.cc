// Fuzz target: the layout stream reader on arbitrary bytes, as designs from
// any machine reach it. The bytes are read as a design list onto the classes
// a label surface knows (barcodes that libzint encodes among them), and as
// one plain value (the report settings' way).
// Whatever reads without error must write back to bytes that read again to
// the same bytes: the writer's output is the reader's fixed point, and it
// paints. The bytes are also loaded as a picture file, which runs the
// bitmap, icon and photo readers and the metafile checks and converters.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

#include "fuzz_gui.h"
#include "layout/barcode_2d.h"
#include "layout/graphic_control.h"
#include "layout/imb_barcode.h"
#include "layout/layout_picture.h"
#include "layout/layout_stream.h"
#include "layout/multiline_objects.h"
#include "layout/shape_objects.h"
#include "layout/text_objects.h"

namespace {

using layout::LayoutReader;
using layout::ObjectList;
using layout::TGLabelObjectFiler;

QByteArray rewrite(const ObjectList& objects) {
  std::vector<layout::TGGraphicControl*> list;
  for (const auto& o : objects) list.push_back(o.get());
  return TGLabelObjectFiler::designBytes(list, 1.0);
}

[[noreturn]] void brokenRule(QByteArrayView input) {
  fuzz::brokenRule("layout-rule-broken.bin", input);
}

void setUpOnce() {
  if (!fuzz::startGuiOnce("fuzz_layout")) return;
  layout::setScreenPixelsPerInch(96);
  layout::registerTextObjectClasses();
  for (const char* name : {"TGMultiLineLabel", "TGDMultiLineLabel", "TGDMultiLineAddressLabel"})
    layout::registerMultiLineObjectClass(QString::fromLatin1(name));
  for (const char* name : {"TGLineShape", "TGLabelShapes", "Trpshapes", "TGImage"})
    layout::registerShapeObjectClass(QString::fromLatin1(name));
  layout::registerImbBarcodeClass(QStringLiteral("TGIMBarCode"));
  layout::registerBarcode2DClass(QStringLiteral("TGBarCode2D"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUpOnce();
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  {
    LayoutReader r(bytes);
    layout::TaggedValue v;
    if (r.readValue(&v)) {
      layout::LayoutWriter w;
      w.writeValue(v);
      LayoutReader again(w.bytes());
      layout::TaggedValue back;
      if (!again.readValue(&back)) brokenRule(bytes);
      layout::LayoutWriter w2;
      w2.writeValue(back);
      if (w2.bytes() != w.bytes()) brokenRule(bytes);
    }
  }
  LayoutReader r(bytes);
  ObjectList objects;
  const bool ok = TGLabelObjectFiler::readDesignList(r, {}, &objects);
  if (r.position() > bytes.size()) brokenRule(bytes);
  if (ok) {
    QImage canvas(64, 64, QImage::Format_RGB32);
    QPainter painter(&canvas);
    for (const auto& o : objects) o->paint(painter);
    const QByteArray first = rewrite(objects);
    LayoutReader again(first);
    ObjectList back;
    if (!TGLabelObjectFiler::readDesignList(again, {}, &back)) brokenRule(bytes);
    if (rewrite(back) != first) brokenRule(bytes);
  }
  layout::LayoutPicture picture;
  if (picture.loadFromData(bytes.toByteArray(), QSizeF(0.5, 0.5))) {
    QImage canvas(32, 32, QImage::Format_RGB32);
    QPainter painter(&canvas);
    picture.draw(painter, canvas.rect());
  }
  return 0;
}
