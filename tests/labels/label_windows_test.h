// What the label window tests share: a sysdata folder with the shipped
// template catalogue, the platform's test doubles, clicks on real buttons,
// and a driver for the modal windows a command opens, each handed to the
// next scripted step by its caption.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/recording_help.h"
#include "platform/scripted_ui.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace labels {

inline void clickButton(QWidget& w, const char* name) {
  QAbstractButton* b = w.findChild<QAbstractButton*>(name);
  ASSERT_NE(b, nullptr) << name;
  ASSERT_TRUE(b->isEnabled()) << name;
  const bool left = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
  QTest::mouseClick(b, Qt::LeftButton, {}, left ? QPoint(6, b->height() / 2) : b->rect().center());
}

// Each modal window that opens goes to the next step; a window with no step
// left is cancelled (and noted).
class ModalSteps {
 public:
  using Step = std::function<void(QDialog&)>;
  ModalSteps() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(5);
  }
  void add(const QString& caption, Step step) { steps_.append({caption, std::move(step)}); }
  bool done() const { return steps_.isEmpty(); }
  QStringList seen;

 private:
  void poll() {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || d == current_) return;
    current_ = d;
    seen << d->windowTitle();
    if (steps_.isEmpty() || steps_.first().first != d->windowTitle()) {
      ADD_FAILURE() << "unexpected window " << d->windowTitle().toStdString();
      d->reject();
      return;
    }
    Step step = steps_.takeFirst().second;
    step(*d);
  }
  QTimer timer_;
  QList<QPair<QString, Step>> steps_;
  QPointer<QDialog> current_;
};

// A temporary sysdata holding the shipped LBLTPL.DBF and its index.
class SysdataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    sysdata = dir.filePath("sysdata");
    ASSERT_TRUE(QDir().mkpath(sysdata));
    for (const char* f : {"LBLTPL.DBF", "LBLTPL.CDX"}) {
      ASSERT_TRUE(QFile::copy(QStringLiteral(QP_SHARE_DIR "/sysdata/") + f, sysdata + "/" + f))
          << f;
    }
  }
  QTemporaryDir dir;
  QString sysdata;
  platform::ScriptedUi ui;
  platform::RecordingHelp help;
};

}  // namespace labels
