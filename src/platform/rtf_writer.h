// writeRtf: a QTextDocument and its page as RTF that other word processors
// open the same: Windows-1252 text with \uN escapes for the rest, a font
// table, a colour table, the page size and margins, and one paragraph per
// block with its alignment, indents, spacing, page break and runs.
#pragma once

#include <QByteArray>
#include <QTextDocument>

#include "platform/page_layout.h"

namespace platform {

QByteArray writeRtf(const QTextDocument& doc, const PageLayout& page);

}  // namespace platform
