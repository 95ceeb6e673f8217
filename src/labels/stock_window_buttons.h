// makeStockWindowButtons: the button row the three label stock windows
// share: "?", Ok (the default button), Cancel (closes without an answer, the
// stock unchanged) and Help.
#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace platform {
class Help;
}

namespace labels {

struct StockWindowButtons {
  QPushButton* ok = nullptr;  // "OkButton"; its click is the window's to connect
  QHBoxLayout* row = nullptr;
};

StockWindowButtons makeStockWindowButtons(QDialog* window, platform::Help* help, int context,
                                          const QString& helpWhatsThis, const QString& okWhatsThis);

}  // namespace labels
