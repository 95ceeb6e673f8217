// Fuzz target: the RTF reader on arbitrary bytes, as letters from any
// machine reach it. Loading and inserting give the same verdict; a refused
// file leaves the document as it was. Whatever loads must write RTF that
// loads again and writes the same bytes: the writer's output is the
// reader's fixed point, page layout included.
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

namespace {

// Keeps the input that broke a rule beside the run, then stops.
[[noreturn]] void brokenRule(const QByteArray& input) {
  std::ofstream("rtf-rule-broken.bin", std::ios::binary)
      .write(input.constData(), static_cast<std::streamsize>(input.size()));
  std::abort();
}

void setUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_rtf";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUpOnce();
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QTextDocument doc;
  const platform::RtfReadResult loaded = platform::readRtf(bytes, doc);

  QTextDocument other;
  QTextCursor at(&other);
  at.insertText("kept");
  const platform::RtfReadResult inserted = platform::insertRtf(bytes, at);
  if (inserted.ok != loaded.ok || inserted.error != loaded.error) brokenRule(bytes);
  if (!loaded.ok) {
    if (loaded.error.isEmpty() || other.toPlainText() != "kept") brokenRule(bytes);
    return 0;
  }

  const QByteArray first = platform::writeRtf(doc, loaded.page);
  QTextDocument again;
  const platform::RtfReadResult back = platform::readRtf(first, again);
  if (!back.ok || !back.hasPage || back.page != loaded.page) brokenRule(bytes);
  if (again.toPlainText() != doc.toPlainText()) brokenRule(bytes);
  if (platform::writeRtf(again, back.page) != first) brokenRule(bytes);
  return 0;
}
