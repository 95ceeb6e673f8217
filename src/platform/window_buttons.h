// The buttons of the program's windows as they are made everywhere: with
// the object name tests and the settings know them by and the "What's
// this?" text a first-time user reads.
#pragma once

#include <QString>

class QPushButton;
class QToolButton;
class QWidget;

namespace platform {

// A push button that never becomes the default on its own: Enter stays
// with the window's default button.
QPushButton* pushButton(QWidget* parent, const QString& name, const QString& text,
                        const QString& whatsThis);
// A tool button with its tooltip (hint).
QToolButton* toolButton(QWidget* parent, const QString& name, const QString& text,
                        const QString& hint, const QString& whatsThis, bool checkable);

}  // namespace platform
