// TGLabelObjectFiler::registerClasses: which classes each kind of design
// may hold, the one table of them.
#include <QSet>

#include "layout/barcode_2d.h"
#include "layout/barcode_objects.h"
#include "layout/imb_barcode.h"
#include "layout/layout_stream.h"
#include "layout/multiline_objects.h"
#include "layout/shape_objects.h"
#include "layout/text_objects.h"

namespace layout {
namespace {

struct KindClasses {
  DesignKind kind;
  std::vector<const char*> classes;
};

const KindClasses kKinds[] = {
    {DesignKind::Label,
     {"TGPLabel", "TGPDLabel", "TGCounterLabel", "TGSymbolLabel", "TGMultiLineLabel",
      "TGDMultiLineLabel", "TGDMultiLineAddressLabel", "TGLineShape", "TGLabelShapes", "TGImage",
      "TGPostNetBarCode", "TGIMBarCode", "TGBarCode2D"}},
    {DesignKind::Envelope,
     {"TGPLabel", "TGPDLabel", "TGMultiLineLabel", "TGDMultiLineAddressLabel", "TGLineShape",
      "TGLabelShapes", "TGImage", "TGPostNetBarCode", "TGFIMBarCode", "TGIMBarCode",
      "TGBarCode2D"}},
    {DesignKind::Report,
     {"TGPLabel", "TGPDLabel", "TGSymbolLabel", "TGDateTimeLabel", "TGPageNumberLabel",
      "TGDMultiLineLabel", "TGLineShape", "Trpshapes", "TGImage"}},
};

// Each module knows the factories of its own classes; a class none of them
// has (not built yet) stays unreadable.
void registerClass(const QString& name) {
  if (registerTextObjectClass(name) || registerMultiLineObjectClass(name)) return;
  if (registerShapeObjectClass(name) || registerBarcodeObjectClass(name)) return;
  if (!registerImbBarcodeClass(name)) registerBarcode2DClass(name);
}

}  // namespace

void TGLabelObjectFiler::registerClasses(DesignKind kind) {
  static QSet<int> done;
  if (done.contains(static_cast<int>(kind))) return;
  done.insert(static_cast<int>(kind));
  for (const KindClasses& k : kKinds) {
    if (k.kind != kind) continue;
    for (const char* name : k.classes) registerClass(QString::fromLatin1(name));
  }
}

}  // namespace layout
