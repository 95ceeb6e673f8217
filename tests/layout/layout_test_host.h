// A stand-in for the surface under a layout object: records change
// notifications and repaints, and lends a Ui, a record source and the
// display and printing switches; whenShown, which works a modal dialog, and
// typeInto, which types into a widget; menuCaptions.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "data/address_file.h"
#include "layout/graphic_control.h"
#include "layout/object_editors.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"

namespace layout {

class TestHost : public ObjectHost {
 public:
  void objectChanged(TGGraphicControl*) override { ++changes; }
  void objectNeedsRepaint(TGGraphicControl*) override { ++repaints; }
  void runObjectCommand(TGGraphicControl*, ObjectCommand c) override { commands.push_back(c); }
  void objectUnselectable(TGGraphicControl*) override {}
  // The dialogs run as a design's view runs them.
  bool editObject(TGGraphicControl& o, ObjectEdit e) override {
    return runObjectEditor(o, e, ui(), help());
  }
  platform::Ui* ui() const override { return const_cast<platform::ScriptedUi*>(&scripted); }
  platform::Help* help() const override { return const_cast<platform::RecordingHelp*>(&helpCalls); }
  data::RecordCursor* dataSet() const override { return cursor; }
  bool displayDataValues() const override { return showValues; }
  bool isPrinting() const override { return printing; }

  // Hosts an object for the test's lifetime.
  template <typename T>
  T& adopt(T& object) {
    object.setHost(this);
    return object;
  }

  platform::ScriptedUi scripted;
  platform::RecordingHelp helpCalls;
  data::RecordCursor* cursor = nullptr;
  bool showValues = true;
  bool printing = false;
  int changes = 0;
  int repaints = 0;
  std::vector<ObjectCommand> commands;
};

// A new, empty address file at path, opened in cursor as the main window
// opens one and lent to host as its record source.
inline ::testing::AssertionResult openNewAddressFile(TestHost& host, const QString& path,
                                                     data::RecordCursor& cursor,
                                                     data::Apollo& engine) {
  data::configureAddressCursor(cursor, nullptr);
  data::AddressFiles files(host.scripted);
  bool valid = false;
  if (!files.createAddressFile(path, cursor, engine, {}) ||
      !files.openQpwFile(path, cursor, engine, &valid)) {
    return ::testing::AssertionFailure() << "cannot make " << path.toStdString();
  }
  host.cursor = &cursor;
  return ::testing::AssertionSuccess();
}

// Works the next modal dialog with `work`, then presses the named button.
inline void whenShown(std::function<void(QDialog*)> work, const char* button) {
  QTimer::singleShot(0, [work, button] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    work(d);
    d->findChild<QPushButton*>(button)->click();
  });
}

// A menu's captions, "-" for a separator.
inline QStringList menuCaptions(QMenu* m) {
  QStringList out;
  for (QAction* a : m->actions()) out << (a->isSeparator() ? "-" : a->text());
  return out;
}

// The items every object's menu starts with.
inline QStringList baseMenuCaptions() {
  return {"Bring To Front",
          "Send To Back",
          "Cut",
          "Copy",
          "Delete",
          "Clone",
          "-",
          "Locked",
          "Unselectable",
          "-",
          "Center Vertically",
          "Center Horizontally"};
}

// Types text as key presses: Return for a line break, any other character
// as the key's text (which the test library's ASCII keys cannot give).
inline void typeInto(QWidget* w, const QString& text) {
  for (QChar c : text) {
    const bool enter = c == QLatin1Char('\n');
    const int key = enter ? Qt::Key_Return : Qt::Key_unknown;
    const QString keyText = enter ? QStringLiteral("\r") : QString(c);
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key(key), keyText, Qt::NoModifier);
  }
}

}  // namespace layout
