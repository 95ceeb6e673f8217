// SpellWalk: steps through the words of a letter in document order and
// stops at each word the spelling engine does not accept. Merge markers
// ("[Full Name]") are not words of the letter and are passed over, and so
// are words with digits in them (house numbers, codes).
#pragma once

#include <QString>

class QTextDocument;

namespace platform {
class SpellEngine;
}

namespace letters {

class SpellWalk {
 public:
  SpellWalk(const QTextDocument& doc, const platform::SpellEngine& engine);

  // Back to the start of the document.
  void restart() { position_ = 0; }
  // Goes on from a document position (after a word was replaced there).
  void continueAt(int position) { position_ = position; }
  int position() const { return position_; }

  // The next word from the current position that the engine refuses: its
  // document position and text. The walk goes on after it. False when the
  // document has no further such word.
  bool nextMisspelt(int* start, QString* word);

 private:
  const QTextDocument& doc_;
  const platform::SpellEngine& engine_;
  int position_ = 0;
};

}  // namespace letters
