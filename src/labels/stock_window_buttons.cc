/*
 * Builds the button row shared by the stock windows. The buttons are parented to the window and
 * returned in a layout that the caller must add to its own layout. Only Cancel is wired, to
 * reject. Ok is returned unconnected, so each window checks its own choice before accepting.
 */
#include "labels/stock_window_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

#include "platform/help_buttons.h"

namespace labels {

StockWindowButtons makeStockWindowButtons(QDialog* window, platform::Help* help, int context,
                                          const QString& helpWhatsThis,
                                          const QString& okWhatsThis) {
  StockWindowButtons b;
  b.ok = new QPushButton("Ok", window);
  b.ok->setObjectName("OkButton");
  // As the default button, Ok is pressed by Enter.
  b.ok->setDefault(true);
  b.ok->setWhatsThis(okWhatsThis);
  auto* cancel = new QPushButton("Cancel", window);
  cancel->setObjectName("CancelButton");
  cancel->setWhatsThis("Closes the window; the stock stays as it was.");
  QObject::connect(cancel, &QPushButton::clicked, window, &QDialog::reject);
  const platform::HelpButtons helpButtons =
      platform::makeHelpButtons(window, help, context, helpWhatsThis);
  // Order from left to right: the mouse-help button, a stretch, then Ok, Cancel and Help on the
  // right.
  b.row = new QHBoxLayout;
  b.row->addWidget(helpButtons.mouseHelp);
  b.row->addStretch();
  b.row->addWidget(b.ok);
  b.row->addWidget(cancel);
  b.row->addWidget(helpButtons.help);
  return b;
}

}  // namespace labels
