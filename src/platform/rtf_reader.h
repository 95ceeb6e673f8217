// readRtf and insertRtf: RTF from any word processor into a QTextDocument,
// with its text, fonts, sizes, styles, colours, paragraph alignment, indents
// and spacing, page breaks and page layout. RtfReadResult says how it went.
//
// Units inside the document: lengths in points (a twip is 1/20 point), font
// sizes in points. A page break is PageBreak_AlwaysBefore on the block after it.
//
// The bytes may come from anywhere. What is not RTF, or nests its groups
// beyond reason, is refused with a message and the document is left exactly
// as it was; what is RTF but damaged (groups left open at the end, numbers out
// of range, unknown destinations) loads as far as it makes sense.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/page_layout.h"

namespace platform {

struct RtfReadResult {
  bool ok = false;
  QString error;    // the message to show when !ok
  PageLayout page;  // the file's page, when hasPage
  bool hasPage = false;
};

// The deepest nesting of groups a file may have; real documents stay far below.
inline constexpr int kRtfMaxGroupDepth = 500;

// Replaces doc's content with the RTF (the undo history goes too; the document
// is left unmodified).
RtfReadResult readRtf(const QByteArray& rtf, QTextDocument& doc);
// Inserts the RTF at the cursor as one undo step (what "Insert RTF" does); the
// file's page layout is reported but not applied.
RtfReadResult insertRtf(const QByteArray& rtf, QTextCursor& at);

}  // namespace platform
