// loadLetter and letterRtf: see letter_rtf.h.
#include "letters/letter_rtf.h"

#include <QTextDocument>

#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

namespace letters {

bool loadLetter(const QByteArray& rtf, QTextDocument& doc, platform::PageLayout* page,
                QString* error) {
  *page = platform::PageLayout();
  doc.clear();
  // A memo of only whitespace counts as empty: an empty letter on the default page, returning
  // true.
  if (rtf.trimmed().isEmpty()) return true;
  const platform::RtfReadResult result = platform::readRtf(rtf, doc);
  if (!result.ok) {
    // doc is cleared again so no half-read content remains.
    doc.clear();
    if (error) *error = result.error;
    return false;
  }
  // Without a page in the RTF, the default set above stays.
  if (result.hasPage) *page = result.page;
  return true;
}

QByteArray letterRtf(const QTextDocument& doc, const platform::PageLayout& page) {
  return platform::writeRtf(doc, page);
}

}  // namespace letters
