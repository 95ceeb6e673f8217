// A letter moves between its memo and a QTextDocument as RTF in memory:
// loadLetter (what the letters screen's LoadRichText does) and letterRtf
// (SaveRichText's RTF, before storedLetterText). No scratch file is written
// anywhere, so a read-only or shared working folder cannot get in the way.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/page_layout.h"

class QTextDocument;

namespace letters {

// Replaces doc's content by the letter; *page gets the letter's page layout,
// or the default page when the RTF names none. An empty memo is an empty
// letter on the default page. False with *error when the RTF cannot be read
// (doc is then empty).
bool loadLetter(const QByteArray& rtf, QTextDocument& doc, platform::PageLayout* page,
                QString* error = nullptr);

// The letter as RTF, its page layout included.
QByteArray letterRtf(const QTextDocument& doc, const platform::PageLayout& page);

}  // namespace letters
