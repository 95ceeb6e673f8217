// Every control of a window has its "What's this?" text: the sentence a
// first-time user reads after clicking "?" (or pressing Shift+F1) and then
// the control.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>
#include <functional>

namespace testsupport {

// Which widgets a window must describe.
enum class Described {
  // Everything the user works with: buttons, boxes, fields, lists, grids,
  // sliders, tabs, any other widget that takes the keyboard focus, and
  // every widget of the window the program names (groups, panels, pictures)
  // except its captions.
  Controls,
  // The controls and every widget the window names, captions and read-outs
  // too.
  NamedWidgets,
  // The controls and every other widget of the window.
  EveryWidget,
};

namespace whats_this_detail {

// Controls built from widgets of their own: those inner widgets are Qt's,
// and the user meets them as the one control.
inline bool isComposite(const QWidget* w) {
  return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QCalendarWidget*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTabBar*>(w) ||
         qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSlider*>(w);
}

// Qt's own pieces (scroll bars, a spin box's editor, a tab widget's bar,
// the tool bar's extension button) and whatever belongs to another window
// (pop-ups, dialogs the window owns).
inline bool isInternal(const QWidget* w, const QWidget* window) {
  if (w->isWindow() || w->objectName().startsWith(QLatin1String("qt_"))) return true;
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
    if (p->isWindow() || isComposite(p)) return true;
    if (p->objectName().startsWith(QLatin1String("qt_scrollarea_")) &&
        p->objectName() != QLatin1String("qt_scrollarea_viewport"))
      return true;
  }
  return false;
}

inline bool isControl(const QWidget* w) {
  if (qobject_cast<const QGroupBox*>(w)) return static_cast<const QGroupBox*>(w)->isCheckable();
  return w->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QTabWidget*>(w) ||
         qobject_cast<const QCalendarWidget*>(w);
}

inline QString describe(const QWidget* w) {
  QString text;
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
  QString out = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty()) out += ' ' + w->objectName();
  if (!text.isEmpty()) out += " \"" + text + '"';
  if (w->objectName().isEmpty() && w->parentWidget())
    out += " in " + QString::fromLatin1(w->parentWidget()->metaObject()->className()) + ' ' +
           w->parentWidget()->objectName();
  return out;
}

}  // namespace whats_this_detail

// The widgets of window (shown or hidden) that scope asks to describe and
// that have no "What's this?" text, each as its class, object name and
// caption.
inline QStringList undescribedWidgets(const QWidget& window,
                                      Described scope = Described::Controls) {
  using namespace whats_this_detail;
  QStringList missing;
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (isInternal(w, &window)) continue;
    const bool named = !w->objectName().isEmpty();
    const bool wanted =
        isControl(w) || scope == Described::EveryWidget ||
        (named && (scope == Described::NamedWidgets || !qobject_cast<const QLabel*>(w)));
    if (wanted && w->whatsThis().trimmed().isEmpty()) missing << describe(w);
  }
  return missing;
}

// The commands of a main window's menus and tool bars without a "What's
// this?" text: a menu shows the text of the item clicked in "What's this?"
// mode.
inline QStringList undescribedActions(const QWidget& window) {
  QStringList missing;
  QList<QAction*> seen;
  auto check = [&](QAction* a, const QString& where) {
    if (seen.contains(a) || a->isSeparator() || a->menu() || a->text().isEmpty()) return;
    seen << a;
    if (a->whatsThis().trimmed().isEmpty()) missing << where + ": " + a->text();
  };
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (a->menu()) walk(a->menu());
      check(a, menu->title());
    }
  };
  for (QMenuBar* bar : window.findChildren<QMenuBar*>())
    for (QAction* a : bar->actions())
      if (a->menu()) walk(a->menu());
  return missing;
}

// Asks the window for help the two ways a user does: its Help button, then
// F1 (the window's F1 shortcut, fired as a key press in the window would
// fire it). Each way that exists reaches the window's help.
inline void askForHelp(QWidget& window) {
  if (auto* help = window.findChild<QAbstractButton*>(QStringLiteral("HelpButton"))) help->click();
  for (QShortcut* s : window.findChildren<QShortcut*>()) {
    if (s->key() != QKeySequence(Qt::Key_F1) || !s->isEnabled()) continue;
    auto* owner = qobject_cast<QWidget*>(s->parent());
    if (owner && owner->window() == &window) emit s->activated();
  }
}

// While it lives, asks every dialog for help as askForHelp does, the moment
// the dialog is shown and before it runs anything of its own: the windows a
// command opens on its way (a status window that closes by itself too) are
// each asked as a user would ask them.
class HelpAskedOnShow : public QObject {
 public:
  HelpAskedOnShow() { QCoreApplication::instance()->installEventFilter(this); }
  ~HelpAskedOnShow() override { QCoreApplication::instance()->removeEventFilter(this); }

  // The class names of the dialogs asked, in the order they were shown.
  QStringList asked;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* dialog = qobject_cast<QDialog*>(watched);
      if (dialog && dialog->isWindow()) {
        asked << QString::fromLatin1(dialog->metaObject()->className());
        askForHelp(*dialog);
      }
    }
    return false;
  }
};

// Expects every widget of window that scope names to describe itself.
inline void expectEveryControlDescribed(const QWidget& window,
                                        Described scope = Described::Controls) {
  const QStringList missing = undescribedWidgets(window, scope);
  EXPECT_TRUE(missing.isEmpty()) << window.metaObject()->className() << ' '
                                 << window.objectName().toStdString()
                                 << " has no \"What's this?\" text for:\n  "
                                 << missing.join("\n  ").toStdString();
}

}  // namespace testsupport
