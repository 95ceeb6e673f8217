// The envelope sizes a design can have: the entry of the Envelope Size list,
// the size code (also the paper code asked of the printer) and the envelope's
// width (its long side) and height as it lies for addressing, in inches.
#pragma once

#include <QString>
#include <vector>

namespace envelopes {

struct EnvelopeSize {
  QString entry;  // the list's text, as the list shows it
  int code;
  double width;   // inches, the long side
  double height;  // inches
};

// The sixteen sizes in list order.
const std::vector<EnvelopeSize>& envelopeSizes();
// The size of a code; nullptr for a code the list does not have.
const EnvelopeSize* findEnvelopeSize(int code);
// Width and height of a code; -1 for a code the list does not have.
double envelopeWidth(int code);
double envelopeHeight(int code);
// The list position of a code; 0 for a code the list does not have.
int envelopeListPosition(int code);
// A size given as its code or as its list entry (blanks around it and
// letter case ignored); nullptr when it is neither.
const EnvelopeSize* envelopeSizeFromText(const QString& text);

// What a design starts on when none is chosen: the #10 envelope.
inline constexpr int kDefaultEnvelopeCode = 20;

}  // namespace envelopes
