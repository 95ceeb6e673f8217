// glib names a struct member after what Qt defines as a keyword, so librsvg
// comes before any Qt header; libwmf defines short type macros that would
// break Qt's headers, so it comes after them.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include "layout/metafile_pictures.h"

#include <iconv.h>
#include <QXmlStreamReader>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "xbase/codepage.h"

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/ipa.h>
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

// --- Text in the SVG ------------------------------------------------------------

// Text as XML character data: markup characters as entities, characters
// XML cannot hold as spaces.
void appendXmlText(QByteArray& out, const QString& text) {
  QString clean;
  clean.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      clean += text[i];
      clean += text[++i];
    } else if (u == '&') {
      clean += QLatin1String("&amp;");
    } else if (u == '<') {
      clean += QLatin1String("&lt;");
    } else if (u == '>') {
      clean += QLatin1String("&gt;");
    } else if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF ||
               QChar::isSurrogate(u)) {
      clean += QLatin1Char(' ');
    } else {
      clean += QChar(u);
    }
  }
  out += clean.toUtf8();
}

// libwmf writes each text as it stands in the metafile, in the font's
// character set and unescaped. Its SVG device draws the text around a marker
// instead, and the markers are replaced by the escaped UTF-8 text afterwards.
// Markers are made of control characters, which nothing else the device
// writes contains.
//
// libwmf measures text (for the picture's bounds) in its Type 1 fonts'
// standard encoding, which holds nothing beyond ASCII; such characters are
// measured as an average letter rather than as nothing.
struct WmfTexts {
  void (*draw)(wmfAPI*, wmfDrawText_t*) = nullptr;
  wmfStringWidth measure = nullptr;
  std::vector<QByteArray> texts;
};
thread_local WmfTexts* wmfTexts = nullptr;

float measureWmfText(wmfAPI* api, wmfFont* font, char* str) {
  std::string ascii(str ? str : "");
  for (char& c : ascii) {
    if (static_cast<unsigned char>(c) >= 0x80) c = 'n';
  }
  return wmfTexts->measure(api, font, ascii.data());
}

QByteArray wmfMarker(size_t index) {
  return '\x01' + QByteArray::number(static_cast<qulonglong>(index)) + '\x02';
}

void drawWmfText(wmfAPI* api, wmfDrawText_t* text) {
  WmfTexts& texts = *wmfTexts;
  const uint8_t charset = text->dc && text->dc->font ? text->dc->font->lfCharSet : 0;
  QByteArray escaped;
  appendXmlText(escaped, decodeFontText(charset, text->str ? text->str : ""));
  QByteArray marker = wmfMarker(texts.texts.size());
  texts.texts.push_back(std::move(escaped));
  char* original = text->str;
  text->str = marker.data();
  texts.draw(api, text);
  text->str = original;
}

QByteArray replaceWmfMarkers(const QByteArray& svg, const std::vector<QByteArray>& texts) {
  QByteArray out;
  out.reserve(svg.size());
  qsizetype pos = 0;
  while (pos < svg.size()) {
    const qsizetype start = svg.indexOf('\x01', pos);
    if (start < 0) break;
    const qsizetype end = svg.indexOf('\x02', start);
    if (end < 0) break;
    out += QByteArrayView(svg).sliced(pos, start - pos);
    bool ok = false;
    const qulonglong index = svg.mid(start + 1, end - start - 1).toULongLong(&ok);
    if (ok && index < texts.size()) out += texts[index];
    pos = end + 1;
  }
  out += QByteArrayView(svg).sliced(pos);
  return out;
}

// libemf2svg copies each text into a CDATA section as it stands and the
// font's face name into an attribute. Before it sees the metafile, face
// names lose markup characters, and every text becomes UTF-16 (ANSI text is
// decoded from its font's character set, which also keeps the converter from
// reading past a text that is not NUL-terminated) with each ']' standing in
// as a vertical tab, so that no section can end early. Afterwards every
// section turns into escaped character data with its ']' put back.
constexpr uint32_t kEmrExtTextOutA = 83;
constexpr uint32_t kEmrExtTextOutW = 84;
constexpr uint32_t kEmrExtCreateFontIndirectW = 82;
constexpr uint32_t kEmrSelectObject = 37;
constexpr uint32_t kEmrDeleteObject = 40;
constexpr uint32_t kEmrEof = 14;
constexpr uint32_t kEtoGlyphIndex = 0x10;
constexpr qsizetype kEmrTextHeader = 76;  // up to and including offDx
constexpr char16_t kBracketStandIn = 0x0B;

void putU32(QByteArray& d, qsizetype at, uint32_t v) {
  for (int i = 0; i < 4; ++i) d[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Text units as the converter may copy them into a CDATA section.
void guardEmfText(char16_t* units, qsizetype n) {
  for (qsizetype i = 0; i < n; ++i) {
    char16_t& u = units[i];
    if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
      ++i;
    } else if (QChar::isSurrogate(u) || u == 0xFFFE || u == 0xFFFF) {
      u = 0xFFFD;  // the converter gives up on a whole text it cannot decode
    } else if (u == kBracketStandIn) {
      u = ' ';
    } else if (u == ']') {
      u = kBracketStandIn;
    }
  }
}

std::vector<char16_t> unitsAt(QByteArrayView d, qsizetype at, qsizetype n) {
  std::vector<char16_t> units(static_cast<size_t>(n));
  for (qsizetype i = 0; i < n; ++i) units[i] = u16(d, at + 2 * i);
  return units;
}

void appendUnits(QByteArray& out, const std::vector<char16_t>& units) {
  for (char16_t u : units) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
}

// The record of an ANSI text as a Unicode one.
bool wideTextRecord(QByteArrayView rec, uint8_t charset, QByteArray* out) {
  if (rec.size() < kEmrTextHeader) return false;
  const uint32_t chars = u32(rec, 44);
  const uint32_t at = u32(rec, 48);
  if (at < kEmrTextHeader || at > static_cast<uint64_t>(rec.size()) ||
      chars > static_cast<uint64_t>(rec.size() - at))
    return false;
  const QString text = decodeFontText(charset, rec.sliced(at, chars));
  std::vector<char16_t> units(text.utf16(), text.utf16() + text.size());
  guardEmfText(units.data(), static_cast<qsizetype>(units.size()));
  QByteArray r = rec.first(kEmrTextHeader).toByteArray();
  putU32(r, 0, kEmrExtTextOutW);
  putU32(r, 44, static_cast<uint32_t>(units.size()));
  putU32(r, 48, static_cast<uint32_t>(kEmrTextHeader));
  appendUnits(r, units);
  while (r.size() % 4 != 0) r += '\0';
  // The spacing goes along when it still matches the characters.
  const uint32_t dxAt = u32(rec, 72);
  const uint64_t dxBytes = uint64_t{chars} * ((u32(rec, 52) & 0x2000) ? 8 : 4);
  if (dxAt != 0 && units.size() == chars && dxAt <= static_cast<uint64_t>(rec.size()) &&
      dxBytes <= static_cast<uint64_t>(rec.size() - dxAt)) {
    putU32(r, 72, static_cast<uint32_t>(r.size()));
    r += rec.sliced(dxAt, static_cast<qsizetype>(dxBytes));
  } else {
    putU32(r, 72, 0);
  }
  putU32(r, 4, static_cast<uint32_t>(r.size()));
  *out += r;
  return true;
}

// The metafile (already checked record by record) as the converter gets it.
bool guardEmf(QByteArrayView d, QByteArray* out) {
  out->clear();
  out->reserve(d.size());
  std::unordered_map<uint32_t, uint8_t> fontCharsets;
  uint8_t charset = 0;
  qsizetype pos = 0;
  bool ended = false;
  uint32_t dropped = 0;
  while (!ended && d.size() - pos >= 8) {
    const uint32_t type = u32(d, pos);
    const uint32_t size = u32(d, pos + 4);
    if (size < 8 || size > static_cast<uint64_t>(d.size() - pos)) return false;
    const QByteArrayView rec = d.sliced(pos, static_cast<qsizetype>(size));
    pos += size;
    ended = type == kEmrEof;
    if (type == kEmrExtTextOutA || type == kEmrExtTextOutW) {
      if (rec.size() < kEmrTextHeader) return false;
      // Text given as glyph numbers of a font is left out: the converter
      // looks such glyphs up through a font configuration of its own that
      // it shuts down afterwards, pulling it from under every other user of
      // fontconfig in the program.
      if ((u32(rec, 52) & kEtoGlyphIndex) != 0) {
        ++dropped;
        continue;
      }
    }
    switch (type) {
      case kEmrExtTextOutA:
        if (!wideTextRecord(rec, charset, out)) return false;
        continue;
      case kEmrExtTextOutW: {
        // The text lies after the record's fixed header, so that standing in
        // for its brackets cannot change where the converter looks.
        if (rec.size() < kEmrTextHeader) return false;
        const uint32_t chars = u32(rec, 44);
        const uint32_t at = u32(rec, 48);
        if (at < kEmrTextHeader || at > static_cast<uint64_t>(rec.size()) ||
            chars > static_cast<uint64_t>(rec.size() - at) / 2)
          return false;
        std::vector<char16_t> units = unitsAt(rec, at, chars);
        guardEmfText(units.data(), chars);
        const qsizetype start = out->size();
        *out += rec;
        for (uint32_t i = 0; i < chars; ++i) {
          (*out)[start + at + 2 * i] = static_cast<char>(units[i] & 0xFF);
          (*out)[start + at + 2 * i + 1] = static_cast<char>(units[i] >> 8);
        }
        continue;
      }
      case kEmrExtCreateFontIndirectW: {
        // ihFont, then the LOGFONT: the character set at 23, the face name
        // (32 units) at 28. The converter reads a whole LOGFONT whatever
        // the record's size.
        if (rec.size() < 12 + 28 + 64) return false;
        const qsizetype start = out->size();
        *out += rec;
        fontCharsets[u32(rec, 8)] = static_cast<uint8_t>(rec[12 + 23]);
        for (qsizetype at = 12 + 28; at < 12 + 28 + 64; at += 2) {
          const char16_t u = u16(rec, at);
          if (u == 0) break;
          if (u < 0x20 || u == '"' || u == '\'' || u == '&' || u == '<' || u == '>' || u == ']') {
            (*out)[start + at] = ' ';
            (*out)[start + at + 1] = 0;
          }
        }
        continue;
      }
      case kEmrSelectObject: {
        if (rec.size() >= 12) {
          const auto font = fontCharsets.find(u32(rec, 8));
          if (font != fontCharsets.end()) charset = font->second;
          // Stock fonts: the OEM one, then ANSI ones; other objects leave
          // the font as it was.
          const uint32_t object = u32(rec, 8);
          if (object == 0x8000000A) charset = 255;
          if (object > 0x8000000A && object <= 0x80000011) charset = 0;
        }
        break;
      }
      case kEmrDeleteObject:
        if (rec.size() >= 12) fontCharsets.erase(u32(rec, 8));
        break;
      default:
        break;
    }
    *out += rec;
  }
  if (out->size() < kEmfHeaderSize) return false;
  putU32(*out, 48, static_cast<uint32_t>(out->size()));
  putU32(*out, 52, u32(*out, 52) - std::min(dropped, u32(*out, 52)));
  return true;
}

// Every CDATA section of the converter's SVG as escaped character data.
QByteArray escapeCdata(const QByteArray& svg) {
  static const QByteArray kOpen("<![CDATA[");
  static const QByteArray kClose("]]>");
  QByteArray out;
  out.reserve(svg.size());
  qsizetype pos = 0;
  while (true) {
    const qsizetype open = svg.indexOf(kOpen, pos);
    if (open < 0) break;
    const qsizetype close = svg.indexOf(kClose, open + kOpen.size());
    if (close < 0) break;
    out += QByteArrayView(svg).sliced(pos, open - pos);
    for (qsizetype i = open + kOpen.size(); i < close; ++i) {
      const char c = svg[i];
      if (c == '&') {
        out += "&amp;";
      } else if (c == '<') {
        out += "&lt;";
      } else if (c == '>') {
        out += "&gt;";
      } else if (c == static_cast<char>(kBracketStandIn)) {
        out += ']';
      } else {
        out += c;
      }
    }
    pos = close + kClose.size();
  }
  out += QByteArrayView(svg).sliced(pos);
  return out;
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
  auto* functions = static_cast<wmfFunctionReference*>(w.api->function_reference);
  auto* fonts = static_cast<wmfFontData*>(w.api->font_data);
  WmfTexts texts;
  texts.draw = functions->draw_text;
  functions->draw_text = drawWmfText;
  texts.measure = fonts->stringwidth;
  fonts->stringwidth = measureWmfText;
  struct Scope {
    explicit Scope(WmfTexts* t) { wmfTexts = t; }
    ~Scope() { wmfTexts = nullptr; }
  } scope(&texts);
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
    *svg = replaceWmfMarkers(QByteArray(text, static_cast<qsizetype>(length)), texts.texts);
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
  QByteArray input;
  if (!guardEmf(d, &input)) return false;
  char* out = nullptr;
  size_t length = 0;
  const int ok = emf2svg(input.data(), static_cast<size_t>(input.size()), &out, &length, &options);
  const bool good = ok != 0 && out && length > 0 && length <= static_cast<size_t>(kMaxSvgBytes);
  if (good) *svg = escapeCdata(QByteArray(out, static_cast<qsizetype>(length)));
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
  QByteArray converted;
  const bool ok =
      metafileKind(d) == MetafileKind::Windows ? wmfToSvg(d, &converted) : emfToSvg(d, &converted);
  if (!ok || !svgIsSelfContained(converted)) return false;
  *svg = std::move(converted);
  return true;
}

namespace {

// Whether a url() in CSS or an attribute names only fragments of the
// document.
bool urlsStayInside(QStringView text) {
  qsizetype at = 0;
  while ((at = text.indexOf(QLatin1String("url("), at, Qt::CaseInsensitive)) >= 0) {
    at += 4;
    while (at < text.size() && (text[at].isSpace() || text[at] == '"' || text[at] == '\'')) ++at;
    if (at >= text.size() || text[at] != '#') return false;
  }
  return !text.contains(QLatin1String("@import"), Qt::CaseInsensitive);
}

}  // namespace

bool svgIsSelfContained(QByteArrayView svg) {
  QXmlStreamReader xml(svg.toByteArray());
  // Converted metafiles use prefixes such as xlink: without declaring them;
  // an href is an href whatever its prefix.
  xml.setNamespaceProcessing(false);
  bool inStyle = false;
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::DTD:
        if (!xml.entityDeclarations().isEmpty() || !xml.notationDeclarations().isEmpty())
          return false;
        break;
      case QXmlStreamReader::EntityReference:
      case QXmlStreamReader::ProcessingInstruction:
        return false;
      case QXmlStreamReader::StartElement: {
        const QStringView element = xml.qualifiedName();
        inStyle = element.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0 ||
                  element.endsWith(QLatin1String(":style"), Qt::CaseInsensitive);
        for (const QXmlStreamAttribute& a : xml.attributes()) {
          const QStringView name = a.qualifiedName();
          const QStringView value = a.value().trimmed();
          if (name.compare(QLatin1String("href"), Qt::CaseInsensitive) == 0 ||
              name.endsWith(QLatin1String(":href"), Qt::CaseInsensitive)) {
            if (!value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive) &&
                !value.startsWith('#'))
              return false;
          }
          if (!urlsStayInside(value)) return false;
        }
        break;
      }
      case QXmlStreamReader::EndElement:
        inStyle = false;
        break;
      case QXmlStreamReader::Characters:
        if (inStyle && !urlsStayInside(xml.text())) return false;
        break;
      default:
        break;
    }
  }
  return !xml.hasError();
}

QString decodeFontText(uint8_t charset, QByteArrayView bytes) {
  // Windows character sets and their code pages; ANSI, the default set,
  // symbols and anything unknown read as Windows-1252.
  static const std::pair<uint8_t, int> kPages[] = {
      {77, 10000},  // Macintosh
      {128, 932},   // Shift-JIS
      {129, 949},   // Hangul
      {130, 1361},  // Johab
      {134, 936},   // GB2312
      {136, 950},   // Big5
      {161, 1253},  // Greek
      {162, 1254},  // Turkish
      {163, 1258},  // Vietnamese
      {177, 1255},  // Hebrew
      {178, 1256},  // Arabic
      {186, 1257},  // Baltic
      {204, 1251},  // Russian
      {222, 874},   // Thai
      {238, 1250},  // Eastern Europe
      {255, 437},   // OEM
  };
  int page = 1252;
  for (const auto& [set, codePage] : kPages) {
    if (set == charset) page = codePage;
  }
  const std::string_view in(bytes.data(), static_cast<size_t>(bytes.size()));
  if (const xbase::CodePage* cp = xbase::CodePage::byId(page))
    return QString::fromStdString(cp->decode(in));
  // Multi-byte sets and the single-byte ones without a table here.
  const std::string name = "CP" + std::to_string(page);
  iconv_t cd = iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1))
    return QString::fromStdString(xbase::CodePage::windows1252().decode(in));
  std::string out;
  std::vector<char> chunk(256);
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  while (left > 0) {
    char* dst = chunk.data();
    size_t room = chunk.size();
    const size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(chunk.data(), static_cast<size_t>(dst - chunk.data()));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // A byte the set does not know, or a character cut off at the end.
      out += "\xEF\xBF\xBD";
      ++src;
      --left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return QString::fromStdString(out);
}

bool svgNeedsClipping(const QByteArray& svg) {
  return svg.contains("clip-path") || svg.contains("<clipPath") || svg.contains("<mask");
}

namespace {

using RsvgOwner = std::unique_ptr<RsvgHandle, void (*)(gpointer)>;

// librsvg's reading of the SVG and its size in pixels; null when it cannot
// read it or finds no size.
RsvgOwner readWithRsvg(const QByteArray& svg, gdouble* iw, gdouble* ih) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.constData()),
                                                 static_cast<gsize>(svg.size()), &error);
  if (error) g_error_free(error);
  RsvgOwner owner(handle, g_object_unref);
  if (!handle) return owner;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, iw, ih) || *iw <= 0 || *ih <= 0) {
    RsvgRectangle viewBox;
    gboolean hasW, hasH, hasBox;
    RsvgLength w, h;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &w, &hasH, &h, &hasBox, &viewBox);
    if (!hasBox || viewBox.width <= 0 || viewBox.height <= 0)
      return RsvgOwner(nullptr, g_object_unref);
    *iw = viewBox.width;
    *ih = viewBox.height;
  }
  return owner;
}

}  // namespace

bool svgDrawsWithRsvg(const QByteArray& svg) {
  gdouble iw = 0, ih = 0;
  return readWithRsvg(svg, &iw, &ih) != nullptr;
}

QImage rasteriseSvg(const QByteArray& svg, QSize size) {
  if (size.isEmpty() || size.width() > kMaxRasterSide || size.height() > kMaxRasterSide) return {};
  gdouble iw = 0, ih = 0;
  const RsvgOwner owner = readWithRsvg(svg, &iw, &ih);
  if (!owner) return {};
  RsvgHandle* handle = owner.get();
  GError* error = nullptr;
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
