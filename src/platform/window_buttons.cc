// The windows' buttons: see window_buttons.h.
#include "platform/window_buttons.h"

#include <QPushButton>
#include <QToolButton>

namespace platform {

QPushButton* pushButton(QWidget* parent, const QString& name, const QString& text,
                        const QString& whatsThis) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setWhatsThis(whatsThis);
  // Without auto-default, a focused button does not take Enter in a dialog, so Enter stays with
  // the dialog's default button.
  b->setAutoDefault(false);
  return b;
}

QToolButton* toolButton(QWidget* parent, const QString& name, const QString& text,
                        const QString& hint, const QString& whatsThis, bool checkable) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  b->setWhatsThis(whatsThis);
  // When checkable is true, the button stays down after a click until it is clicked again.
  b->setCheckable(checkable);
  return b;
}

}  // namespace platform
