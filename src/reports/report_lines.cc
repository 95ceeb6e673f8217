// Line helpers of the report runs: see report_lines.h.
#include "reports/report_lines.h"

#include <QRegularExpression>
#include <cmath>

#include "data/text_helpers.h"
#include "layout/layout_values.h"
#include "layout/multiline_objects.h"

namespace reports {

int linesLeft(const platform::PrintCanvas& c) {
  const double height = c.currentLineHeight();
  const double room = c.sectionBottom() - lineTop(c);
  if (room <= 0 || height <= 0) return 0;
  // A hair of slack so that a section of exactly n lines holds n.
  return static_cast<int>(std::floor(room / height + 1e-9));
}

double lineTop(const platform::PrintCanvas& c) {
  return c.textY() - (c.currentLineHeight() - c.currentLineDescent());
}

double lineBottom(const platform::PrintCanvas& c) {
  return c.textY() + c.currentLineDescent();
}

void startLineAt(platform::PrintCanvas& c, double x, double y) {
  c.setTextPosition(x, y + c.currentLineHeight() - c.currentLineDescent());
}

QStringList memoLines(const QString& text, const platform::FontSettings& font, int widthPixels) {
  static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
  QStringList paragraphs = text.split(breaks);
  // The memo's last line break opens no line of its own in a memo box.
  if (paragraphs.size() > 1 && paragraphs.last().isEmpty()) paragraphs.removeLast();
  layout::LayoutFont f;
  f.name = font.name;
  f.size = static_cast<int>(std::lround(font.points));
  f.bold = font.bold;
  f.italic = font.italic;
  QStringList lines = layout::wrapLikeEditor(paragraphs, f.toQFont(), widthPixels);
  if (lines.size() == 1 && data::trimBoth(lines[0]).isEmpty()) lines.clear();
  return lines;
}

}  // namespace reports
