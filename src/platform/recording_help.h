// A test double of help that records each call: "context 1029", "contents",
// "search", "howto".
#pragma once

#include <QStringList>

#include "platform/help.h"

namespace platform {

class RecordingHelp : public Help {
 public:
  void showContext(int context) override {
    calls.append(QStringLiteral("context %1").arg(context));
  }
  void showContents() override { calls.append(QStringLiteral("contents")); }
  void showSearch() override { calls.append(QStringLiteral("search")); }
  void showHowToUse() override { calls.append(QStringLiteral("howto")); }

  QStringList calls;
};

}  // namespace platform
