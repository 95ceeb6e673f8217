/*
 * Builds the controls the utilities' windows share: radioButton and pushButton go through one
 * template that creates the button under its parent and sets its object name and What's This text;
 * buttonRow places two widget groups apart.
 */
#include "utilities/window_controls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace utilities {

namespace {

template <class Button>
Button* describedButton(const char* name, const QString& text, const QString& whatsThis,
                        QWidget* parent) {
  auto* b = new Button(text, parent);
  b->setObjectName(name);
  b->setWhatsThis(whatsThis);
  return b;
}

}  // namespace

QRadioButton* radioButton(const char* name, const QString& text, const QString& whatsThis,
                          QWidget* parent) {
  return describedButton<QRadioButton>(name, text, whatsThis, parent);
}

QPushButton* pushButton(const char* name, const QString& text, const QString& whatsThis,
                        QWidget* parent) {
  return describedButton<QPushButton>(name, text, whatsThis, parent);
}

QHBoxLayout* buttonRow(const QList<QWidget*>& left, const QList<QWidget*>& right) {
  // The layout is made without a parent; the caller must install it in a window or layout, which
  // then owns it.
  auto* row = new QHBoxLayout;
  for (QWidget* w : left) row->addWidget(w);
  row->addStretch();
  for (QWidget* w : right) row->addWidget(w);
  return row;
}

}  // namespace utilities
