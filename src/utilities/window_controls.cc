#include "utilities/window_controls.h"

#include <QHBoxLayout>
#include <QRadioButton>

namespace utilities {

QRadioButton* radioButton(const char* name, const QString& text, const QString& whatsThis,
                          QWidget* parent) {
  auto* b = new QRadioButton(text, parent);
  b->setObjectName(name);
  b->setWhatsThis(whatsThis);
  return b;
}

QHBoxLayout* buttonRow(const QList<QWidget*>& left, const QList<QWidget*>& right) {
  auto* row = new QHBoxLayout;
  for (QWidget* w : left) row->addWidget(w);
  row->addStretch();
  for (QWidget* w : right) row->addWidget(w);
  return row;
}

}  // namespace utilities
