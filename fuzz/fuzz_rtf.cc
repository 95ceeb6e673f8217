// Fuzz target: the RTF reader on arbitrary bytes, as letters from any
// machine reach it. Loading and inserting give the same verdict; a refused
// file leaves the document as it was. Whatever loads must write RTF that
// loads again and writes the same bytes: the writer's output is the
// reader's fixed point, page layout included.
#include <QTextCursor>
#include <QTextDocument>
#include <cstdint>

#include "fuzz_gui.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::startGuiOnce("fuzz_rtf");
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QTextDocument doc;
  const platform::RtfReadResult loaded = platform::readRtf(bytes, doc);

  QTextDocument other;
  QTextCursor at(&other);
  at.insertText("kept");
  const platform::RtfReadResult inserted = platform::insertRtf(bytes, at);
  if (inserted.ok != loaded.ok || inserted.error != loaded.error)
    fuzz::brokenRule("rtf-rule-broken.bin", bytes);
  if (!loaded.ok) {
    if (loaded.error.isEmpty() || other.toPlainText() != "kept")
      fuzz::brokenRule("rtf-rule-broken.bin", bytes);
    return 0;
  }

  const QByteArray first = platform::writeRtf(doc, loaded.page);
  QTextDocument again;
  const platform::RtfReadResult back = platform::readRtf(first, again);
  if (!back.ok || !back.hasPage || back.page != loaded.page)
    fuzz::brokenRule("rtf-rule-broken.bin", bytes);
  if (again.toPlainText() != doc.toPlainText()) fuzz::brokenRule("rtf-rule-broken.bin", bytes);
  if (platform::writeRtf(again, back.page) != first) fuzz::brokenRule("rtf-rule-broken.bin", bytes);
  return 0;
}
