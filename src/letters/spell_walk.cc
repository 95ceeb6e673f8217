// SpellWalk: see spell_walk.h.
#include "letters/spell_walk.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include "letters/letter_merge.h"
#include "platform/spell_engine.h"

namespace letters {

namespace {

// The block's text with its merge markers blanked out, so that their words
// are not checked and positions stay as they are.
QString withoutMarkers(QString text) {
  for (const QString& token : mergeTokens()) {
    const QString marker = markerFor(token);
    for (int at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at)) {
      text.replace(at, marker.size(), QString(marker.size(), QLatin1Char(' ')));
    }
  }
  return text;
}

}  // namespace

SpellWalk::SpellWalk(const QTextDocument& doc, const platform::SpellEngine& engine)
    : doc_(doc), engine_(engine) {}

bool SpellWalk::nextMisspelt(int* start, QString* word) {
  // Letters, digits and inner apostrophes make a word ("don't", "Smith's").
  static const QRegularExpression wordPattern(
      QStringLiteral("[\\p{L}\\p{N}]+(?:['\\x{2019}][\\p{L}\\p{N}]+)*"));
  static const QRegularExpression digit(QStringLiteral("\\p{N}"));
  for (QTextBlock block = doc_.findBlock(position_); block.isValid(); block = block.next()) {
    const QString text = withoutMarkers(block.text());
    const int from = std::max(0, position_ - block.position());
    for (auto it = wordPattern.globalMatch(text, from); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const QString w = m.captured();
      position_ = block.position() + m.capturedEnd();
      if (w.contains(digit) || engine_.isCorrect(w)) continue;
      *start = block.position() + m.capturedStart();
      *word = w;
      return true;
    }
    position_ = block.position() + block.length();
  }
  return false;
}

}  // namespace letters
