// writeRtf (see rtf_writer.h). The body is written first, gathering the
// fonts and colours it uses; the header with both tables goes before it.
#include "platform/rtf_writer.h"

#include <QBrush>
#include <QFont>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFragment>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/rtf_tokens.h"

namespace platform {

namespace {

// A run's character format as RTF states it.
struct RunProps {
  // Index into the writer's font table; entry 0 is the document's default family, which the
  // constructor registers.
  int font = 0;
  // Size in half-points, as \fs takes it; 24 is 12 pt.
  int halfPoints = 24;
  bool bold = false, italic = false, underline = false, strike = false;
  int vertical = 0;                    // 1 superscript, -1 subscript
  int foreground = 0, background = 0;  // colour table entries; 0 none
  // Defaulted equality lets switchTo skip re-emitting a run format that has not changed.
  bool operator==(const RunProps&) const = default;
};

// Maps Qt's style hint to the RTF font-family keyword; AnyStyle and any other unlisted hint give
// \fnil.
const char* familyKeyword(QFont::StyleHint hint) {
  switch (hint) {
    case QFont::Serif:
      return "\\froman";
    case QFont::SansSerif:
      return "\\fswiss";
    case QFont::Monospace:
      return "\\fmodern";
    case QFont::Cursive:
      return "\\fscript";
    case QFont::Decorative:
      return "\\fdecor";
    default:
      return "\\fnil";
  }
}

// Text in RTF: Windows-1252 bytes as they are or as \'hh, everything else as
// \uN with '?' for readers that know no Unicode.
void appendText(QByteArray& out, const QString& text, bool fontName = false) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    switch (u) {
      case '\\':
        out += "\\\\";
        continue;
      case '{':
        out += "\\{";
        continue;
      case '}':
        out += "\\}";
        continue;
      case '\t':
        out += fontName ? "" : "\\tab ";
        continue;
      case 0x2028:
        out += fontName ? "" : "\\line ";
        continue;
      case 0x00A0:
        out += "\\~";
        continue;
      case 0x00AD:
        out += "\\-";
        continue;
      case 0x2011:
        out += "\\_";
        continue;
      // Inside a font table entry ';' ends the name, so it is escaped there; in body text it is
      // written as is.
      case ';':
        out += fontName ? "\\'3b" : ";";
        continue;
      default:
        break;
    }
    // Objects, block and frame marks are not text.
    if (u < 0x20 || u == 0x2029 || u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1) continue;
    if (u >= 0x20 && u < 0x7F) {
      out += static_cast<char>(u);
      continue;
    }
    // Non-ASCII characters in Windows-1252 become hex escapes: U+00E9 becomes \'e9 and U+20AC
    // becomes \'80.
    const int b = windows1252Byte(c);
    if (b >= 0) {
      out += "\\'";
      out += QByteArray::number(b, 16).rightJustified(2, '0');
    } else {
      out += "\\u";
      out += QByteArray::number(u > 0x7FFF ? static_cast<int>(u) - 0x10000 : static_cast<int>(u));
      out += '?';
    }
  }
}

class RtfWriter {
 public:
  // Registering the default family first makes it font 0, which \deff0 in the header names as the
  // default.
  explicit RtfWriter(const QTextDocument& doc) : doc_(doc), default_(doc.defaultFont()) {
    fontIndex(default_.family(), QFont::AnyStyle);
  }
  QByteArray write(const PageLayout& page);

 private:
  int fontIndex(const QString& family, QFont::StyleHint hint);
  int colorIndex(const QBrush& brush);
  RunProps propsOf(const QTextCharFormat& f);
  void switchTo(QByteArray& out, const RunProps& p);
  void paragraph(QByteArray& out, const QTextBlock& block, bool breakBefore);

  const QTextDocument& doc_;
  const QFont default_;
  std::vector<std::pair<QString, QFont::StyleHint>> fonts_;
  std::vector<QColor> colors_;  // entries 1..n
  std::optional<RunProps> current_;
};

// Linear search keyed on both family and hint, so the same family with a different hint gets its
// own entry. Indices stay stable because entries are only ever appended.
int RtfWriter::fontIndex(const QString& family, QFont::StyleHint hint) {
  const auto key = std::make_pair(family, hint);
  const auto it = std::find(fonts_.begin(), fonts_.end(), key);
  if (it != fonts_.end()) return static_cast<int>(it - fonts_.begin());
  fonts_.push_back(key);
  return static_cast<int>(fonts_.size()) - 1;
}

// NoBrush gives 0, meaning no colour. Alpha is dropped before comparing, so translucent and opaque
// red share one entry. The result is 1-based because the table's entry 0 is the empty one that
// write() puts first.
int RtfWriter::colorIndex(const QBrush& brush) {
  if (brush.style() == Qt::NoBrush) return 0;
  const QColor c = brush.color().toRgb();
  const QColor opaque(c.red(), c.green(), c.blue());
  const auto it = std::find(colors_.begin(), colors_.end(), opaque);
  if (it != colors_.end()) return static_cast<int>(it - colors_.begin()) + 1;
  colors_.push_back(opaque);
  return static_cast<int>(colors_.size());
}

// Each property falls back to the document's default font when the format does not set it, so a
// run with no size of its own gets default_'s size.
RunProps RtfWriter::propsOf(const QTextCharFormat& f) {
  RunProps p;
  const QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
  const QString family =
      families.isEmpty() || families.first().isEmpty() ? default_.family() : families.first();
  const QFont::StyleHint hint =
      f.hasProperty(QTextFormat::FontStyleHint) ? f.fontStyleHint() : QFont::AnyStyle;
  p.font = fontIndex(family, hint);
  double points =
      f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : default_.pointSizeF();
  // A size that is not positive (pointSizeF gives -1 for a pixel-sized font) falls back to 12 pt.
  if (points <= 0) points = 12;
  // Half-points are rounded and clamped to 2..3276: 10.3 pt gives 21, written as \fs21.
  p.halfPoints = std::clamp(static_cast<int>(std::lround(points * 2)), 2, 3276);
  // Weights from DemiBold up count as bold, since the output has only bold on or off.
  p.bold = (f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : default_.weight()) >=
           QFont::DemiBold;
  p.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : default_.italic();
  // An explicit underline style wins over the FontUnderline flag; any style but NoUnderline counts
  // as underlined.
  if (f.hasProperty(QTextFormat::TextUnderlineStyle)) {
    p.underline = f.underlineStyle() != QTextCharFormat::NoUnderline;
  } else {
    p.underline = f.hasProperty(QTextFormat::FontUnderline)
                      ? f.boolProperty(QTextFormat::FontUnderline)
                      : default_.underline();
  }
  p.strike = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : default_.strikeOut();
  // Any other vertical alignment leaves vertical at 0.
  if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) p.vertical = 1;
  if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) p.vertical = -1;
  if (f.hasProperty(QTextFormat::ForegroundBrush)) p.foreground = colorIndex(f.foreground());
  if (f.hasProperty(QTextFormat::BackgroundBrush)) p.background = colorIndex(f.background());
  return p;
}

// current_ starts empty, so the first run always writes its full format. \plain resets every
// character property, so only the ones that are set follow it, and the trailing space ends the
// last control word before the text.
void RtfWriter::switchTo(QByteArray& out, const RunProps& p) {
  if (current_ && *current_ == p) return;
  current_ = p;
  out += "\\plain\\f" + QByteArray::number(p.font) + "\\fs" + QByteArray::number(p.halfPoints);
  if (p.bold) out += "\\b";
  if (p.italic) out += "\\i";
  if (p.underline) out += "\\ul";
  if (p.strike) out += "\\strike";
  if (p.vertical > 0) out += "\\super";
  if (p.vertical < 0) out += "\\sub";
  if (p.foreground) out += "\\cf" + QByteArray::number(p.foreground);
  // Character shading is what word processors take as a background colour;
  // the highlight is what older readers know.
  if (p.background) {
    out += "\\chcbpat" + QByteArray::number(p.background) + "\\highlight" +
           QByteArray::number(p.background);
  }
  out += ' ';
}

// \pard restarts paragraph properties for each block. Points become twips, and a value is written
// only when it rounds to nonzero: a 36 pt left margin gives \li720.
void RtfWriter::paragraph(QByteArray& out, const QTextBlock& block, bool breakBefore) {
  const QTextBlockFormat b = block.blockFormat();
  auto twips = [](double points) { return QByteArray::number(std::lround(points * 20)); };
  out += "\\pard";
  if (breakBefore) out += "\\pagebb";
  // AlignAbsolute is masked off so that AlignRight|AlignAbsolute still matches; left alignment
  // writes nothing, being the RTF default.
  const Qt::Alignment h = b.alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
  if (h == Qt::AlignHCenter) out += "\\qc";
  if (h == Qt::AlignRight) out += "\\qr";
  if (h == Qt::AlignJustify) out += "\\qj";
  if (std::lround(b.leftMargin() * 20)) out += "\\li" + twips(b.leftMargin());
  if (std::lround(b.rightMargin() * 20)) out += "\\ri" + twips(b.rightMargin());
  if (std::lround(b.textIndent() * 20)) out += "\\fi" + twips(b.textIndent());
  if (std::lround(b.topMargin() * 20)) out += "\\sb" + twips(b.topMargin());
  if (std::lround(b.bottomMargin() * 20)) out += "\\sa" + twips(b.bottomMargin());
  const qreal lh = b.lineHeight();
  switch (b.lineHeightType()) {
    // Proportional height is a percentage, and lh*2.4 turns it into 240ths of a line, so 150%
    // gives \sl360\slmult1. Single spacing (240) and zero are omitted.
    case QTextBlockFormat::ProportionalHeight:
      if (std::lround(lh * 2.4) != 240 && std::lround(lh * 2.4) > 0)
        out += "\\sl" + QByteArray::number(std::lround(lh * 2.4)) + "\\slmult1";
      break;
    case QTextBlockFormat::FixedHeight:
      // A negative \sl asks for exactly that height; the positive one below asks for at least that
      // height.
      if (std::lround(lh * 20) > 0) out += "\\sl-" + twips(lh) + "\\slmult0";
      break;
    case QTextBlockFormat::MinimumHeight:
      if (std::lround(lh * 20) > 0) out += "\\sl" + twips(lh) + "\\slmult0";
      break;
    default:
      break;
  }
  out += ' ';
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid()) continue;
    switchTo(out, propsOf(fragment.charFormat()));
    appendText(out, fragment.text());
  }
  // Switching to the block's own char format before \par gives the paragraph mark that format, so
  // an empty block still carries its font and size.
  switchTo(out, propsOf(block.charFormat()));
  out += "\\par\n";
}

// The body is built first so every font and colour it uses is registered before the tables are
// written.
QByteArray RtfWriter::write(const PageLayout& page) {
  QByteArray body;
  bool breakAfter = false;
  for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
    const auto policy = block.blockFormat().pageBreakPolicy();
    // A block's AlwaysAfter break is carried to the next block as \pagebb, because breaks are
    // written before paragraphs; a break after the last block is not written.
    paragraph(body, block, breakAfter || (policy & QTextFormat::PageBreak_AlwaysBefore));
    breakAfter = policy & QTextFormat::PageBreak_AlwaysAfter;
  }

  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  for (size_t i = 0; i < fonts_.size(); ++i) {
    out += "{\\f" + QByteArray::number(static_cast<int>(i)) + familyKeyword(fonts_[i].second) +
           "\\fcharset0 ";
    appendText(out, fonts_[i].first, true);
    out += ";}";
  }
  // The leading ';' is the empty entry 0, which is why colorIndex counts from 1.
  out += "}\n{\\colortbl;";
  for (const QColor& c : colors_) {
    out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
           "\\blue" + QByteArray::number(c.blue()) + ';';
  }
  out += "}\n{\\*\\generator Quillpost;}\n";
  // PageLayout fields go out as they stand; the ruler reads the same fields at 1440 per inch, that
  // is, as twips.
  out += "\\paperw" + QByteArray::number(page.paperWidth) + "\\paperh" +
         QByteArray::number(page.paperHeight) + "\\margl" + QByteArray::number(page.marginLeft) +
         "\\margr" + QByteArray::number(page.marginRight) + "\\margt" +
         QByteArray::number(page.marginTop) + "\\margb" + QByteArray::number(page.marginBottom) +
         "\n";
  out += body;
  out += "}\n";
  return out;
}

}  // namespace

// A fresh writer for each call, so the tables hold the default font plus what this document uses.
QByteArray writeRtf(const QTextDocument& doc, const PageLayout& page) {
  return RtfWriter(doc).write(page);
}

}  // namespace platform
