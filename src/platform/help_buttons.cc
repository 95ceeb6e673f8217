#include "platform/help_buttons.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QWhatsThis>

#include "platform/help.h"

namespace platform {

HelpButtons makeHelpButtons(QWidget* dialog, Help* help, int context,
                            const QString& helpWhatsThis) {
  HelpButtons b;
  b.help = new QPushButton("&Help", dialog);
  b.help->setObjectName("HelpButton");
  b.help->setWhatsThis(helpWhatsThis);
  // Enter in a field must never open help: a dialog whose own buttons are
  // not default would otherwise make Help its default button.
  b.help->setAutoDefault(false);
  b.mouseHelp = new QToolButton(dialog);
  b.mouseHelp->setObjectName("MouseHelpButton");
  b.mouseHelp->setText("?");
  b.mouseHelp->setWhatsThis("Click here, then on any control, to read what it does.");
  auto showHelp = [help, context] {
    if (help) help->showContext(context);
  };
  QObject::connect(b.help, &QPushButton::clicked, dialog, showHelp);
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_F1), dialog), &QShortcut::activated, dialog,
                   showHelp);
  QObject::connect(b.mouseHelp, &QToolButton::clicked, dialog,
                   [] { QWhatsThis::enterWhatsThisMode(); });
  return b;
}

}  // namespace platform
