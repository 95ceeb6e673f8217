// glib names a struct member after what Qt defines as a keyword, so librsvg
// comes before any Qt header; libwmf defines short type macros that would
// break Qt's headers, so it comes after them.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include "layout/metafile_pictures.h"

#include <cstdint>
#include <cstring>
#include <memory>

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace layout {
namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr qsizetype kPlaceableSize = 22;
constexpr qsizetype kWmfHeaderSize = 18;
constexpr qsizetype kEmfHeaderSize = 88;
constexpr qsizetype kMaxSvgBytes = 64 * 1024 * 1024;

uint16_t u16(QByteArrayView d, qsizetype at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1]) << 8);
}

int16_t i16(QByteArrayView d, qsizetype at) {
  return static_cast<int16_t>(u16(d, at));
}

uint32_t u32(QByteArrayView d, qsizetype at) {
  return uint32_t{u16(d, at)} | uint32_t{u16(d, at + 2)} << 16;
}

int32_t i32(QByteArrayView d, qsizetype at) {
  return static_cast<int32_t>(u32(d, at));
}

// Where the standard header of a Windows metafile starts (after the
// placeable header when there is one); -1 when the data is too short.
qsizetype wmfHeaderAt(QByteArrayView d) {
  const qsizetype at = d.size() >= 4 && u32(d, 0) == kPlaceableKey ? kPlaceableSize : 0;
  return d.size() >= at + kWmfHeaderSize ? at : -1;
}

bool checkWmf(QByteArrayView d) {
  const qsizetype at = wmfHeaderAt(d);
  if (at < 0) return false;
  const uint16_t type = u16(d, at);
  if ((type != 1 && type != 2) || u16(d, at + 2) != 9) return false;
  const uint32_t maxRecord = u32(d, at + 12);
  if (maxRecord < 3 || maxRecord > static_cast<uint32_t>((d.size() - at) / 2)) return false;
  qsizetype pos = at + kWmfHeaderSize;
  for (int n = 0; n < kMaxMetafileRecords; ++n) {
    if (d.size() - pos < 6) return false;
    const uint32_t words = u32(d, pos);
    const uint16_t function = u16(d, pos + 4);
    // The player reads each record into a buffer of the header's largest
    // record, so no record may be larger.
    if (words < 3 || words > maxRecord || words > static_cast<uint64_t>((d.size() - pos) / 2))
      return false;
    if (function == 0) return true;  // end of the metafile
    pos += static_cast<qsizetype>(words) * 2;
  }
  return false;
}

bool checkEmf(QByteArrayView d) {
  if (d.size() < kEmfHeaderSize || u32(d, 0) != 1 || u32(d, 40) != kEmfSignature) return false;
  const uint32_t bytes = u32(d, 48);
  if (bytes > static_cast<uint64_t>(d.size())) return false;
  const uint32_t descriptionChars = u32(d, 60);
  const uint32_t descriptionAt = u32(d, 64);
  if (descriptionChars > 0 &&
      (descriptionAt > static_cast<uint64_t>(d.size()) ||
       descriptionChars > (static_cast<uint64_t>(d.size()) - descriptionAt) / 2))
    return false;
  qsizetype pos = 0;
  for (int n = 0; n < kMaxMetafileRecords; ++n) {
    if (d.size() - pos < 8) return false;
    const uint32_t type = u32(d, pos);
    const uint32_t size = u32(d, pos + 4);
    if (size < 8 || size % 4 != 0 || size > static_cast<uint64_t>(d.size() - pos)) return false;
    if (n == 0 && (type != 1 || size < kEmfHeaderSize)) return false;
    if (type == 14) return true;  // EMR_EOF
    pos += size;
  }
  return false;
}

struct WmfApi {
  wmfAPI* api = nullptr;
  ~WmfApi() {
    if (api) wmf_api_destroy(api);
  }
};

bool wmfToSvg(QByteArrayView d, QByteArray* svg) {
  WmfApi w;
  wmfAPI_Options options;
  std::memset(&options, 0, sizeof options);
  options.function = wmf_svg_function;
  const unsigned long flags =
      WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  if (wmf_api_create(&w.api, flags, &options) != wmf_E_None) return false;
  wmf_svg_t* device = WMF_SVG_GetData(w.api);
  device->out = wmf_stream_create(w.api, nullptr);
  if (!device->out) return false;
  // The player reads but does not write its input; the copy keeps it so.
  QByteArray input = d.toByteArray();
  wmfD_Rect box;
  unsigned int width = 0, height = 0;
  bool ok = wmf_mem_open(w.api, reinterpret_cast<unsigned char*>(input.data()),
                         static_cast<long>(input.size())) == wmf_E_None &&
            wmf_scan(w.api, 0, &box) == wmf_E_None &&
            wmf_display_size(w.api, &width, &height, 72, 72) == wmf_E_None && width > 0 &&
            height > 0 && width <= 100000 && height <= 100000;
  if (ok) {
    device->bbox = box;
    device->width = width;
    device->height = height;
    ok = wmf_play(w.api, 0, &box) == wmf_E_None;
  }
  char* text = nullptr;
  unsigned long length = 0;
  wmf_stream_destroy(w.api, device->out, &text, &length);
  if (ok && text && length > 0 && length <= static_cast<unsigned long>(kMaxSvgBytes))
    *svg = QByteArray(text, static_cast<qsizetype>(length));
  else
    ok = false;
  if (text) wmf_free(w.api, text);
  wmf_mem_close(w.api);
  return ok;
}

bool emfToSvg(QByteArrayView d, QByteArray* svg) {
  generatorOptions options;
  std::memset(&options, 0, sizeof options);
  char empty[] = "";
  options.nameSpace = empty;
  options.svgDelimiter = true;
  QByteArray input = d.toByteArray();
  char* out = nullptr;
  size_t length = 0;
  const int ok = emf2svg(input.data(), static_cast<size_t>(input.size()), &out, &length, &options);
  const bool good = ok != 0 && out && length > 0 && length <= static_cast<size_t>(kMaxSvgBytes);
  if (good) *svg = QByteArray(out, static_cast<qsizetype>(length));
  free(out);
  return good;
}

}  // namespace

MetafileKind metafileKind(QByteArrayView d) {
  if (d.size() >= 4 && u32(d, 0) == kPlaceableKey) return MetafileKind::Windows;
  if (d.size() >= 44 && u32(d, 0) == 1 && u32(d, 40) == kEmfSignature)
    return MetafileKind::Enhanced;
  if (d.size() >= kWmfHeaderSize && (u16(d, 0) == 1 || u16(d, 0) == 2) && u16(d, 2) == 9 &&
      (u16(d, 4) == 0x0100 || u16(d, 4) == 0x0300))
    return MetafileKind::Windows;
  return MetafileKind::None;
}

QSizeF metafileInches(QByteArrayView d) {
  switch (metafileKind(d)) {
    case MetafileKind::Windows: {
      if (d.size() < kPlaceableSize || u32(d, 0) != kPlaceableKey) return {};
      const int inch = u16(d, 14);
      if (inch <= 0) return {};
      return QSizeF((i16(d, 10) - i16(d, 6)) / static_cast<double>(inch),
                    (i16(d, 12) - i16(d, 8)) / static_cast<double>(inch));
    }
    case MetafileKind::Enhanced: {
      if (d.size() < kEmfHeaderSize) return {};
      // The frame is in hundredths of a millimetre.
      const double w = (static_cast<double>(i32(d, 32)) - i32(d, 24)) / 2540.0;
      const double h = (static_cast<double>(i32(d, 36)) - i32(d, 28)) / 2540.0;
      return QSizeF(w, h);
    }
    case MetafileKind::None:
      break;
  }
  return {};
}

bool checkMetafileRecords(QByteArrayView d) {
  if (d.size() > kMaxPictureBytes) return false;
  switch (metafileKind(d)) {
    case MetafileKind::Windows:
      return checkWmf(d);
    case MetafileKind::Enhanced:
      return checkEmf(d);
    case MetafileKind::None:
      break;
  }
  return false;
}

bool metafileToSvg(QByteArrayView d, QByteArray* svg) {
  if (!checkMetafileRecords(d)) return false;
  return metafileKind(d) == MetafileKind::Windows ? wmfToSvg(d, svg) : emfToSvg(d, svg);
}

bool svgNeedsClipping(const QByteArray& svg) {
  return svg.contains("clip-path") || svg.contains("<clipPath") || svg.contains("<mask");
}

QImage rasteriseSvg(const QByteArray& svg, QSize size) {
  if (size.isEmpty() || size.width() > kMaxRasterSide || size.height() > kMaxRasterSide) return {};
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.constData()),
                                                 static_cast<gsize>(svg.size()), &error);
  if (!handle) {
    if (error) g_error_free(error);
    return {};
  }
  std::unique_ptr<RsvgHandle, void (*)(gpointer)> owner(handle, g_object_unref);
  gdouble iw = 0, ih = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &iw, &ih) || iw <= 0 || ih <= 0) {
    RsvgRectangle viewBox;
    gboolean hasW, hasH, hasBox;
    RsvgLength w, h;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &w, &hasH, &h, &hasBox, &viewBox);
    if (!hasBox || viewBox.width <= 0 || viewBox.height <= 0) return {};
    iw = viewBox.width;
    ih = viewBox.height;
  }
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, image.width(),
                                          image.height(), static_cast<int>(image.bytesPerLine()));
  cairo_t* cr = cairo_create(surface);
  // Stretched like every picture of a design, not kept in proportion.
  cairo_scale(cr, size.width() / iw, size.height() / ih);
  const RsvgRectangle viewport{0, 0, iw, ih};
  const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  if (error) g_error_free(error);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  if (!ok) return {};
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace layout
