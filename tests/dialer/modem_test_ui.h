// The scripted Ui of the dialer's tests, with a look at the modem line at the
// moment each message shows: what had been sent before the user answered.
#pragma once

#include <QString>
#include <functional>

#include "platform/scripted_ui.h"

namespace dialer {

class ModemTestUi : public platform::ScriptedUi {
 public:
  void infoBox(const QString& text) override {
    ScriptedUi::infoBox(text);
    if (onInfo) onInfo(text);
  }
  std::function<void(const QString&)> onInfo;
};

}  // namespace dialer
