// makeHelpButtons: the two help controls of a dialog, the Help button and
// the mouse-help button.
#pragma once

#include <QString>

class QPushButton;
class QToolButton;
class QWidget;

namespace platform {

class Help;

struct HelpButtons {
  QPushButton* help = nullptr;       // "&Help", object name HelpButton
  QToolButton* mouseHelp = nullptr;  // "?", object name MouseHelpButton
};

// Makes both as children of dialog: Help and F1 open context (help may be
// null in tests that do not look), "?" lets the user click a control to read
// its description. helpWhatsThis describes the Help button.
HelpButtons makeHelpButtons(QWidget* dialog, Help* help, int context, const QString& helpWhatsThis);

}  // namespace platform
