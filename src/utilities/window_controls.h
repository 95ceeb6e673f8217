// Pieces the utilities' windows share: radioButton and pushButton (a
// control with its name and description) and buttonRow (the row of buttons at the bottom).
#pragma once

#include <QList>
#include <QString>

class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QWidget;

namespace utilities {

QRadioButton* radioButton(const char* name, const QString& text, const QString& whatsThis,
                          QWidget* parent);
QPushButton* pushButton(const char* name, const QString& text, const QString& whatsThis,
                        QWidget* parent);

// left at the left (the mouse-help button first), right at the right.
QHBoxLayout* buttonRow(const QList<QWidget*>& left, const QList<QWidget*>& right);

}  // namespace utilities
